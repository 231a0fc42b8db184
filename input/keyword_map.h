// The translation's vocabulary: each CBV keyword bound to the list of the
// configuration file that its values go to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace pfx {

// A stored value is at most 8 characters: a longer one is cut to 7.
inline constexpr std::size_t kLongestValue = 8;

// One stored value: its characters and a terminator, in a slot of fixed
// size, so that every list full fits in a DOS data segment.
struct Value {
  std::array<char, kLongestValue + 1> text;
};

// The characters of a stored value.
std::string_view ValueText(const Value& value);

// The slots of one list, filled from index 0 upward. They exist for the
// whole run, so storing a value never allocates or moves a list.
using ValueList = std::span<Value>;

struct KeywordEntry {
  std::string_view keyword;  // looked for anywhere in a line, case-sensitive
  std::string_view header;   // the list's header line in the output
  ValueList values;          // the list's slots, `capacity` of them
  std::int16_t count;        // values stored so far
  std::int16_t capacity;     // most values the list may hold
};

inline constexpr std::size_t kKeywordCount = 8;

// The keywords of the rows, in row order: fixed by the CBV format.
inline constexpr std::array<std::string_view, kKeywordCount> kKeywords = {
    "THISCOD", "BADCOD", "APPCOD", "BADPFX",
    "PREFIX",  "PREFIX", "BADNUM", "PFXTYP"};

// What the reader's fast paths rely on, checked here against the keywords
// so that no path needs a fallback for keywords that cannot occur: every
// keyword is six or seven capital letters, ending in one of four.
inline constexpr std::size_t kShortestKeyword = 6;
inline constexpr std::size_t kLongestKeyword = 7;
inline constexpr std::string_view kLastLetters = "DXMP";

constexpr bool KeywordsAreAsTheReaderExpects() {
  for (const std::string_view keyword : kKeywords) {
    if (keyword.size() < kShortestKeyword || keyword.size() > kLongestKeyword ||
        kLastLetters.find(keyword.back()) == std::string_view::npos) {
      return false;
    }
    for (const char c : keyword) {
      if (c < 'A' || c > 'Z') {
        return false;
      }
    }
  }
  for (const char last : kLastLetters) {
    bool ends_one = false;
    for (const std::string_view keyword : kKeywords) {
      ends_one = ends_one || keyword.back() == last;
    }
    if (!ends_one) {
      return false;
    }
  }
  return true;
}
static_assert(KeywordsAreAsTheReaderExpects());

// Indexes of the rows whose position matters to the writer.
inline constexpr std::size_t kTollPrefixesIndex = 4;
inline constexpr std::size_t kLocalPrefixesIndex = 5;
inline constexpr std::size_t kPrefixTypeIndex = kKeywordCount - 1;

// The eight rows in output order. Rows 4 and 5 share PREFIX, so each PREFIX
// value is stored in both; the last row, PFXTYP, only chooses which of the
// two is written. The row order is the section order of the output file.
extern std::array<KeywordEntry, kKeywordCount> KeywordMap;

// Number of input lines (80-byte pieces) read so far: the line number that
// every warning names.
extern long long LineCount;

// Empties every list and sets LineCount to 0, as at the start of a run.
void ResetKeywordMap();

}  // namespace pfx
