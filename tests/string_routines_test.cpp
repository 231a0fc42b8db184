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
  for (Case c : cases) {
    pfx::RemoveChar(c.text.data(), c.removed);
    EXPECT_EQ(std::string(c.text.c_str()), c.expected);
  }
}

TEST(TruncateString, KeepsAtMostNCharacters) {
  char long_text[] = "55512345\n";
  pfx::TruncateString(long_text, 7);
  EXPECT_STREQ(long_text, "5551234");
  char exact[] = "1234567";
  pfx::TruncateString(exact, 7);
  EXPECT_STREQ(exact, "1234567");
  char short_text[] = "12";
  pfx::TruncateString(short_text, 7);
  EXPECT_STREQ(short_text, "12");
}

}  // namespace
