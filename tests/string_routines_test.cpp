/*
 * Runs pfx::RemoveChar over a table of texts, including empty and fully removed ones.
 */
#include "input/string_routines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RemoveChar, RemovesEveryOccurrenceInPlace) {
  struct Case {
    std::string text;
    char removed;
    std::string expected;
  };
  const Case cases[] = {
      {"555-1234", '-', "5551234"},
      {"5-5-5\n", '-', "555\n"},
      {"--", '-', ""},
      {"", '-', ""},
      {"212\n", '\n', "212"},
      {"no dash", '-', "no dash"},
  };
  // Each case is copied because the call edits its text.
  for (Case c : cases) {
    pfx::RemoveChar(c.text.data(), c.removed);
    // The string's size() stays 8 for "555-1234", so c_str() rereads only up to the terminator.
    EXPECT_EQ(std::string(c.text.c_str()), c.expected);
  }
}

}  // namespace
