// The bytes of the input that the reader cares about, found 64 at a time:
// one bit a byte, the first byte lowest.
#pragma once

#include <cstdint>
#include <span>

namespace pfx {

using ByteMask = std::uint64_t;

inline constexpr int kMaskedBytes = 64;

struct ByteMasks {
  ByteMask line_feed;        // "\n"
  ByteMask carriage_return;  // "\r"
  ByteMask cut;              // ";", "#" or NUL
  ByteMask upper;            // "A" to "Z"
  ByteMask letter;           // one of the MaskLetters asked for
};

// Four bytes to flag in ByteMasks::letter; fewer are given by repeating
// one of them.
struct MaskLetters {
  unsigned char letters[4];
};

// Finds the masks of the kMaskedBytes bytes at `bytes`.
using MaskFunction = ByteMasks (*)(const unsigned char* bytes,
                                   const MaskLetters& letters);

// Every way of finding the masks that this build has and this processor
// runs, in the order of BlockScanFunctions. Never empty.
std::span<const MaskFunction> MaskFunctions();

}  // namespace pfx
