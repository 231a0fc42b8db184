// The translation's vocabulary: each CBV keyword bound to the list of the
// configuration file that its values go to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pfx {

// The stored values of one list, in the order they were read. Reserved to
// its entry's capacity before reading, so storing never reallocates.
using ValueList = std::vector<std::string>;

struct KeywordEntry {
  std::string_view keyword;  // looked for anywhere in a line, case-sensitive
  std::string_view header;   // the list's header line in the output
  ValueList values;          // values.size() is the entry's count
  std::int16_t capacity;     // most values the list may hold
};

inline constexpr std::size_t kKeywordCount = 8;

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

// Reserves every list to its capacity.
void ReserveKeywordMap();

// Empties every list and sets LineCount to 0, as at the start of a run.
void ResetKeywordMap();

}  // namespace pfx
