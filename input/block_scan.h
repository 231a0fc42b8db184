// The fast way through the input: 64 bytes at a time, for as long as
// nothing in them can hold a keyword. The loop is built once for each kind
// of processor that the build knows (scan_x86.cpp, scan_portable.cpp), so
// that each runs it with the instructions it has.
#pragma once

#include <cstddef>
#include <span>

#include "input/byte_masks.h"

namespace pfx {

// What the loop knows of the keywords, made from the keyword map.
struct BlockTables {
  MaskLetters mask_letters;  // the keywords' last letters, for the masks
  bool letters_masked;       // false: more last letters than masks hold
  bool is_last_letter[256];
  bool six_letters;  // every keyword has six letters or more
  std::size_t keyword_count;
  // Each keyword as the last bytes of a word, and the bytes it fills
  // there; the rows past keyword_count hold a NUL as the last byte, which
  // a letter never matches.
  ByteMask tails[8];
  ByteMask tail_masks[8];
  ByteMask window;         // the bytes that the longest keyword fills
  ByteMask last_bytes[9];  // the last 0 to 8 bytes of a word
};

// The piece being read fast.
struct FastPiece {
  const unsigned char* start;  // its first byte, which stays at hand
  std::size_t stored;       // bytes of it so far, carriage returns not counted
  bool cut;                 // its content has ended at a cut
  ByteMask letters_before;  // upper-case letters and carriage returns of
                            // the 64 bytes just read, first byte lowest
};

struct BlockStop {
  const unsigned char* at;  // where the loop stopped
  bool keyword;             // at the start of a piece that may hold a keyword
};

// Reads the 64-byte blocks from `p` on while 64 bytes are left before
// `end`, adding every piece that ends to LineCount. Stops before fewer
// than 64 bytes, or at the start of a piece that may hold a keyword and is
// to be read byte by byte; `piece.start` then names it too. The bytes from
// `lowest` up to `end` may be read.
using BlockScanFunction = BlockStop (*)(FastPiece& piece,
                                        const BlockTables& tables,
                                        const unsigned char* lowest,
                                        const unsigned char* p,
                                        const unsigned char* end);

// Every build of the loop that this processor runs, the fastest first.
// Never empty.
std::span<const BlockScanFunction> BlockScanFunctions();

}  // namespace pfx
