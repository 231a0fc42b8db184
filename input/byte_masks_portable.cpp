// Any processor, the 386 among them: a byte at a time, through a table of
// what each byte is.
#include <array>

#include "input/byte_masks.h"

namespace pfx {

namespace {

enum Kind : unsigned char {
  kLineFeed = 1,
  kCarriageReturn = 2,
  kCut = 4,
  kUpper = 8,
  kLetter = 16,
};

constexpr int kKindCount = 5;

constexpr std::array<unsigned char, 256> kKinds = [] {
  std::array<unsigned char, 256> kinds{};
  kinds['\n'] = kLineFeed;
  kinds['\r'] = kCarriageReturn;
  kinds[';'] = kCut;
  kinds['#'] = kCut;
  kinds[0] = kCut;
  for (int c = 'A'; c <= 'Z'; ++c) {
    kinds[c] = kUpper;
  }
  return kinds;
}();

// Builds the masks in 32-bit halves, which a 386 handles in one register.
void MaskHalf(const unsigned char* bytes, const MaskLetters& letters,
              std::uint32_t (&half)[kKindCount]) {
  for (int i = 31; i >= 0; --i) {
    const unsigned char c = bytes[i];
    const bool letter = c == letters.letters[0] || c == letters.letters[1] ||
                        c == letters.letters[2] || c == letters.letters[3];
    const unsigned kind = kKinds[c] | (letter ? kLetter : 0);
    for (int k = 0; k < kKindCount; ++k) {
      half[k] = half[k] << 1 | ((kind >> k) & 1);
    }
  }
}

ByteMask Join(std::uint32_t low, std::uint32_t high) {
  return static_cast<ByteMask>(high) << 32 | low;
}

}  // namespace

ByteMasks MaskBytesPortable(const unsigned char* bytes,
                            const MaskLetters& letters) {
  std::uint32_t low[kKindCount] = {};
  std::uint32_t high[kKindCount] = {};
  MaskHalf(bytes, letters, low);
  MaskHalf(bytes + 32, letters, high);
  return {Join(low[0], high[0]), Join(low[1], high[1]), Join(low[2], high[2]),
          Join(low[3], high[3]), Join(low[4], high[4])};
}

}  // namespace pfx
