#include "input/byte_masks.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

namespace {

// What each byte is, asked one byte at a time.
pfx::ByteMasks Expected(const unsigned char* bytes,
                        const pfx::MaskLetters& letters) {
  pfx::ByteMasks masks{};
  for (int i = 0; i < pfx::kMaskedBytes; ++i) {
    const unsigned char c = bytes[i];
    const pfx::ByteMask bit = pfx::ByteMask{1} << i;
    masks.line_feed |= c == '\n' ? bit : 0;
    masks.carriage_return |= c == '\r' ? bit : 0;
    masks.cut |= c == ';' || c == '#' || c == 0 ? bit : 0;
    masks.upper |= c >= 'A' && c <= 'Z' ? bit : 0;
    for (const unsigned char letter : letters.letters) {
      masks.letter |= c == letter ? bit : 0;
    }
  }
  return masks;
}

// Every way this build has, on every byte value at every position, and on
// random blocks heavy with the bytes that matter.
TEST(MaskFunctions, FindTheSameBytesAsAPlainCheck) {
  std::array<unsigned char, 64 + 256> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<unsigned char>(i * 7);
  }
  std::mt19937 random(1993);
  const unsigned char interesting[] = {'\n', '\r', ';', '#', 0,    '@',  'A',
                                       'Z',  '[',  'a', 'z', 0x80, 0xC1, 0xFF};
  std::array<unsigned char, 64 * 64> mixed{};
  for (unsigned char& c : mixed) {
    c = random() % 2 != 0 ? interesting[random() % sizeof interesting]
                          : static_cast<unsigned char>(random());
  }
  // Letters that a table can hold, and letters that it cannot: two that
  // share their low four bits, and one from 0x80 up.
  for (const pfx::MaskLetters letters :
       {pfx::MaskLetters{{'D', 'X', 'M', 'P'}},
        pfx::MaskLetters{{'D', 'T', 'X', 'D'}},
        pfx::MaskLetters{{'D', 'X', 0x80, 'D'}}}) {
    const auto check = [&letters](pfx::MaskFunction mask_bytes,
                                  const unsigned char* at) {
      const pfx::ByteMasks got = mask_bytes(at, letters);
      const pfx::ByteMasks want = Expected(at, letters);
      return got.line_feed == want.line_feed &&
             got.carriage_return == want.carriage_return &&
             got.cut == want.cut && got.upper == want.upper &&
             got.letter == want.letter;
    };
    ASSERT_FALSE(pfx::MaskFunctions().empty());
    for (const pfx::MaskFunction mask_bytes : pfx::MaskFunctions()) {
      for (std::size_t at = 0; at + 64 <= bytes.size(); ++at) {
        ASSERT_TRUE(check(mask_bytes, bytes.data() + at)) << at;
      }
      for (std::size_t at = 0; at + 64 <= mixed.size(); at += 64) {
        ASSERT_TRUE(check(mask_bytes, mixed.data() + at)) << at;
      }
    }
  }
}

}  // namespace
