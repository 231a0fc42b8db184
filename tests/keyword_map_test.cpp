// What the reader's loops rely on about the keywords, so that none of them
// carries a fallback for keywords that cannot occur.
#include "input/keyword_map.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KeywordMap, KeywordsAreAsTheReaderExpects) {
  const std::string last_letters(pfx::kLastLetters, sizeof pfx::kLastLetters);
  std::string endings;
  for (std::size_t row = 0; row < pfx::kKeywordCount; ++row) {
    const std::string keyword = pfx::kKeywords[row];
    SCOPED_TRACE(keyword);
    EXPECT_GE(keyword.size(), pfx::kShortestKeyword);
    EXPECT_LE(keyword.size(), pfx::kLongestKeyword);
    EXPECT_EQ(keyword.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
              std::string::npos);
    EXPECT_NE(last_letters.find(keyword.back()), std::string::npos);
    endings += keyword.back();
  }
  // No keyword holds another: the keyword lines' path relies on it.
  for (const char* outer : pfx::kKeywords) {
    for (const char* inner : pfx::kKeywords) {
      if (std::string(outer) != inner) {
        EXPECT_EQ(std::string(outer).find(inner), std::string::npos)
            << inner << " in " << outer;
      }
    }
  }
  // Every last letter ends a keyword: the mask loop looks for no other.
  for (const char last : last_letters) {
    EXPECT_NE(endings.find(last), std::string::npos) << last;
  }
}

}  // namespace
