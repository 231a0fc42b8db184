// The fast reader's one shortcut: passing over whole line pieces that
// surely hold no keyword, so that only the rest is cut and matched: a byte
// loop for every processor, the PC's in 16 bits among them
// (piece_skip_bytes.cpp), and loops over 64-byte masks for x86-64, in AVX2
// or SSE2 (piece_skip_x86.cpp). All are proved against the plain reader,
// which matches every piece. All end a piece where the
// cutter, ReadLinePiece, does: after its line feed, or at its 80th byte
// (kPieceLength) when no line feed comes first, carriage returns dropped
// and not counted; its content ends at its first cut.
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

}  // namespace pfx
