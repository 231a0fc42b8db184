/*
 * Compares two byte strings and, only when they differ, builds a failure message from the first
 * differing offset and a dump of each side.
 */
#include "byte_compare.h"

#include <algorithm>
#include <cstdio>

namespace pfx_test {

std::string HexDump(std::string_view bytes) {
  std::string dump;
  char cell[24];
  for (std::size_t row = 0; row < bytes.size(); row += 16) {
    std::snprintf(cell, sizeof cell, "%06zx", row);
    dump += cell;
    std::string text;
    for (std::size_t i = row; i < row + 16; ++i) {
      if (i < bytes.size()) {
        // Plain char may be signed; without the cast, FF would print as ffffffff.
        const auto byte = static_cast<unsigned char>(bytes[i]);
        std::snprintf(cell, sizeof cell, " %02x", byte);
        dump += cell;
        text += (byte >= 0x20 && byte < 0x7F) ? static_cast<char>(byte) : '.';
      } else {
        // Three blanks stand in for one " xx" cell, so the text column of a short last row stays
        // aligned.
        dump += "   ";
      }
    }
    dump += "  |" + text + "|\n";
  }
  return dump.empty() ? "(empty)\n" : dump;
}

::testing::AssertionResult SameBytes(std::string_view expected,
                                     std::string_view actual) {
  if (expected == actual) {
    return ::testing::AssertionSuccess();
  }
  // Taking both ends stops at the shorter string: "ab" against "abc" reports offset 2.
  const auto mismatch = std::mismatch(expected.begin(), expected.end(),
                                      actual.begin(), actual.end());
  return ::testing::AssertionFailure()
         << "bytes differ at offset " << (mismatch.first - expected.begin())
         << "\nexpected (" << expected.size() << " bytes):\n"
         << HexDump(expected) << "actual (" << actual.size() << " bytes):\n"
         << HexDump(actual);
}

}  // namespace pfx_test
