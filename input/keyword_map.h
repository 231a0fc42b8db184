// The translation's vocabulary: each CBV keyword bound to the list of the
// configuration file that its values go to.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pfx {

// A stored value is at most 8 characters: a longer one is cut to 7.
const std::size_t kLongestValue = 8;

// Values are stored as the lines they are written as, each with CR LF (in
// place of a line feed read), one after another in the list's bytes, so
// that the writer copies a list in one go; the two prefix rows share
// theirs, and every list full fits in a DOS data segment.
const std::size_t kLongestValueLine = kLongestValue + 2;

struct KeywordEntry {
  const char* keyword;  // looked for anywhere in a line, case-sensitive
  const char* header;   // the list's header line in the output
  char* lines;          // the values stored so far, `size` bytes of lines;
                        // they exist for the whole run
  std::size_t size;
  std::int16_t count;     // values stored so far
  std::int16_t capacity;  // most values the list may hold
  bool shared;            // `lines` are the row before's, which stores the same
};

const std::size_t kKeywordCount = 8;

// What the reader's fast paths rely on, checked by the tests against the
// keywords so that no path needs a fallback for keywords that cannot
// occur: every keyword is six or seven capital letters, ending in one of
// four.
const std::size_t kShortestKeyword = 6;
const std::size_t kLongestKeyword = 7;
extern const char kLastLetters[4];

// The keywords of the rows, in row order: fixed by the CBV format.
extern const char* const kKeywords[kKeywordCount];

// Indexes of the rows whose position matters to the writer.
const std::size_t kTollPrefixesIndex = 4;
const std::size_t kLocalPrefixesIndex = 5;
const std::size_t kPrefixTypeIndex = kKeywordCount - 1;

// The eight rows in output order. Rows 4 and 5 share PREFIX, so each PREFIX
// value is stored in both; the last row, PFXTYP, only chooses which of the
// two is written. The row order is the section order of the output file.
extern KeywordEntry KeywordMap[kKeywordCount];

// Number of input lines (80-byte pieces) read so far: the line number that
// every warning names. Wider than any count of lines a disk can hold.
extern long long LineCount;

// Empties every list and sets LineCount to 0, as at the start of a run.
void ResetKeywordMap();

}  // namespace pfx
