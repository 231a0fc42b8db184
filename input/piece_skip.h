// Passing over whole line pieces that surely hold no keyword: by a byte
// loop for every processor (piece_skip_bytes.cpp), by 64-byte masks on
// x86-64 (hosted/piece_skip_x86.cpp); every piece end is PieceEnd's.
#pragma once

#include <cstddef>

namespace pfx {

struct SkippedPieces {
  const unsigned char* resume;  // the start of the first piece not passed
  std::size_t count;            // the whole pieces passed over
};

// From `p`, the start of a piece, passes over whole pieces, as
// ReadLinePiece cuts them, that surely hold no keyword, reading no byte
// outside [p, end). Stops at the first piece that may hold one, or at the
// piece still open at `end`; keeps nothing from one call to the next.
typedef SkippedPieces (*SkipFunction)(const unsigned char* p,
                                      const unsigned char* end);

// The byte loop.
SkippedPieces SkipPiecesByBytes(const unsigned char* p,
                                const unsigned char* end);

// Every build that this processor runs, the fastest first: `*count` of
// them, never none.
const SkipFunction* SkipFunctions(std::size_t* count);

// Every build compiled in, by name, the fastest first, `*count` of them;
// `skip` is nullptr for one that this processor cannot run.
struct SkipBuild {
  const char* name;
  SkipFunction skip;
};
const SkipBuild* SkipBuilds(std::size_t* count);

}  // namespace pfx
