// Exact byte comparison for tests, with a hex dump of both sides on mismatch.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace pfx_test {

// Hex and printable dump, 16 bytes a row.
std::string HexDump(std::string_view bytes);

// Succeeds when the two byte strings are equal; otherwise fails with the
// first differing offset and a dump of both.
::testing::AssertionResult SameBytes(std::string_view expected,
                                     std::string_view actual);

}  // namespace pfx_test
