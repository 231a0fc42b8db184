#include "input/prefix_reader.h"

#include <cstring>

#include "diagnostics/diagnostics.h"
#include "input/keyword_map.h"
#include "input/string_routines.h"

namespace pfx {

namespace {

// A value longer than kLongestValue, counting its line feed, is cut to
// this many characters.
const std::size_t kKeptLength = 7;

// True when nothing but a line feed is left: written out, such a value
// would be an empty line, which ends its list for the validator.
bool IsEmptyValue(const char* value) {
  return value[0] == '\0' || (value[0] == '\n' && value[1] == '\0');
}

// What StoreValue looks for in a value's bytes.
const unsigned kPrintable = 1;
const unsigned kDash = 2;

struct ValueBytes {
  unsigned char of[256];
};

ValueBytes MakeValueBytes() {
  ValueBytes kinds;
  std::memset(&kinds, 0, sizeof kinds);
  for (int c = 0x20; c <= 0x7E; ++c) {
    kinds.of[c] = kPrintable;
  }
  kinds.of[static_cast<unsigned char>('-')] =
      static_cast<unsigned char>(kPrintable | kDash);
  return kinds;
}

const ValueBytes kValueBytes = MakeValueBytes();

// Stores a cleaned copy of `value`, the `size` bytes of a piece's content
// after a keyword and its separator: at most a piece, and no NUL, which
// cuts.
void StoreValue(KeywordEntry& entry, const char* value, std::size_t size) {
  // One pass makes the copy and notes what the checks need, with one
  // look-up a byte: thousands of values take an old PC long enough.
  char copy[kPieceLength + 1];
  unsigned seen = 0;
  for (std::size_t i = 0; i < size; ++i) {
    copy[i] = value[i];
    seen |= kValueBytes.of[static_cast<unsigned char>(value[i])];
  }
  copy[size] = '\0';
  if ((seen & kPrintable) == 0) {
    ErrorAndContinue("No data encountered after keyword in line %lld!",
                     LineCount);
    return;
  }
  if (entry.count >= entry.capacity) {
    ErrorAndDie("Too many %s in CBV prefix file!", entry.keyword);
  }
  std::size_t kept = size;
  if ((seen & kDash) != 0) {
    RemoveChar(copy, '-');
    ErrorAndContinue("Illegal dash character found and removed in line %lld!",
                     LineCount);
    if (IsEmptyValue(copy)) {
      ErrorAndContinue("No data encountered after keyword in line %lld!",
                       LineCount);
      return;
    }
    kept = std::strlen(copy);
  }
  if (kept > kLongestValue) {
    ErrorAndContinue("Data truncated in line %lld!", LineCount);
    TruncateString(copy, kKeptLength);
    kept = kKeptLength;
  }
  Value& slot = entry.values[entry.count];
  std::memcpy(slot.text, copy, kept + 1);
  ++entry.count;
}

// The keywords as the matcher looks for them: each distinct keyword once,
// the rows that have it, and for each byte the keywords that start with
// it, as bit sets. The line is passed over once; only where a keyword's
// first letter stands is it compared.
struct Matcher {
  std::size_t count;  // distinct keywords
  const char* keywords[kKeywordCount];
  std::size_t lengths[kKeywordCount];
  unsigned rows[kKeywordCount];  // bit r: row r has it
  unsigned char starting[256];   // bit k: keyword k starts so
};

Matcher MakeMatcher() {
  Matcher matcher;
  std::memset(&matcher, 0, sizeof matcher);
  for (std::size_t row = 0; row < kKeywordCount; ++row) {
    std::size_t k = 0;
    while (k < matcher.count &&
           std::strcmp(matcher.keywords[k], kKeywords[row]) != 0) {
      ++k;
    }
    if (k == matcher.count) {
      ++matcher.count;
      matcher.keywords[k] = kKeywords[row];
      matcher.lengths[k] = std::strlen(kKeywords[row]);
    }
    matcher.rows[k] |= 1u << row;
    matcher.starting[static_cast<unsigned char>(kKeywords[row][0])] |=
        static_cast<unsigned char>(1u << k);
  }
  return matcher;
}

const Matcher kMatcher = MakeMatcher();

}  // namespace

void ParseLine(const char* line, std::size_t size) {
  // Where each row's keyword is first found, as a plain search would find
  // it.
  std::size_t found[kKeywordCount];
  unsigned found_rows = 0;
  for (std::size_t i = 0; i + kShortestKeyword <= size; ++i) {
    const unsigned candidates =
        kMatcher.starting[static_cast<unsigned char>(line[i])];
    if (candidates == 0) {
      continue;
    }
    for (std::size_t k = 0; k < kMatcher.count; ++k) {
      if ((candidates & (1u << k)) == 0 || kMatcher.lengths[k] > size - i ||
          std::memcmp(line + i, kMatcher.keywords[k], kMatcher.lengths[k]) !=
              0) {
        continue;
      }
      const unsigned fresh = kMatcher.rows[k] & ~found_rows;
      for (std::size_t row = 0; row < kKeywordCount; ++row) {
        if ((fresh & (1u << row)) != 0) {
          found[row] = i;
        }
      }
      found_rows |= kMatcher.rows[k];
    }
  }
  for (std::size_t row = 0; row < kKeywordCount; ++row) {
    if ((found_rows & (1u << row)) == 0) {
      continue;
    }
    KeywordEntry& entry = KeywordMap[row];
    // The one character after the keyword separates it from the value,
    // whatever that character is.
    const std::size_t separator = found[row] + std::strlen(entry.keyword);
    if (separator < size) {
      StoreValue(entry, line + separator + 1, size - separator - 1);
    } else {
      StoreValue(entry, line, 0);
    }
  }
}

void ReadPrefixFileByPieces(InputFile& input) {
  // One line buffer for the whole file, so memory does not grow with the
  // number of lines.
  LinePiece piece;
  while (!AtEndOfInput(input)) {
    ReadLinePiece(input, piece);
    ++LineCount;
    ParseLine(piece.text, piece.content);
  }
}

void ReadPrefixFile(InputFile& input, SkipFunction skip) {
  LinePiece piece;
  while (!AtEndOfInput(input)) {
    // Pieces sure to hold no keyword are only counted: matching them
    // would find nothing. The next one is cut and matched as the plain
    // reader does: one that may hold a keyword, the one still open at the
    // end of the bytes at hand, or the empty read that finds the end.
    // Keyword lines come in runs, so a piece that starts with a capital
    // is cut at once, without the skip that would only stop there.
    const unsigned char* next;
    const unsigned char* end;
    UnreadBytes(input, &next, &end);
    if (next == end || *next < 'A' || *next > 'Z') {
      const SkippedPieces skipped = skip(next, end);
      LineCount += static_cast<long long>(skipped.count);
      ResumeInputAt(input, skipped.resume);
    }
    ReadLinePiece(input, piece);
    ++LineCount;
    ParseLine(piece.text, piece.content);
  }
}

void ReadPrefixFile(InputFile& input) {
  std::size_t count = 0;
  ReadPrefixFile(input, SkipFunctions(&count)[0]);
}

}  // namespace pfx
