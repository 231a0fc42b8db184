#include "input/prefix_reader.h"

#include <cstring>

#include "diagnostics/diagnostics.h"
#include "input/keyword_map.h"
#include "input/string_routines.h"

namespace pfx {

namespace {

const std::size_t kKeptLength = 7;  // of a value over kLongestValue

// Adds the `size` bytes at `value` to the entry's list, not full, as a
// line; a shared row writes them again where the row before just has.
inline void StoreLine(KeywordEntry& entry, const char* value,
                      std::size_t size) {
  char* const to = entry.lines + entry.size;
  std::memcpy(to, value, size);
  to[size] = '\r';
  to[size + 1] = '\n';
  entry.size += size + 2;
  ++entry.count;
}

// True for a byte from 0x20 to 0x7E, the blank among them.
inline bool IsPrintable(char byte) {
  const unsigned char c = static_cast<unsigned char>(byte);
  return c >= 0x20 && c <= 0x7E;
}

// Stores a cleaned copy of `value`, the `size` bytes of a piece's content
// after a keyword and its separator (no NUL, which cuts).
void StoreValue(KeywordEntry& entry, const char* value, std::size_t size) {
  std::size_t printable = 0;
  while (printable < size && !IsPrintable(value[printable])) {
    ++printable;
  }
  if (printable == size) {
    ErrorAndContinue("No data encountered after keyword in line %lld!",
                     LineCount);
    return;
  }
  if (entry.count >= entry.capacity) {
    ErrorAndDie("Too many %s in CBV prefix file!", entry.keyword);
  }
  char copy[kPieceLength + 1];
  const char* kept = value;
  if (std::memchr(value, '-', size) != nullptr) {
    std::memcpy(copy, value, size);
    copy[size] = '\0';
    RemoveChar(copy, '-');
    ErrorAndContinue("Illegal dash character found and removed in line %lld!",
                     LineCount);
    // Nothing but a line feed left would be an empty line written out,
    // which ends its list for the validator.
    if (copy[0] == '\0' || (copy[0] == '\n' && copy[1] == '\0')) {
      ErrorAndContinue("No data encountered after keyword in line %lld!",
                       LineCount);
      return;
    }
    kept = copy;
    size = std::strlen(copy);
  }
  if (size > kLongestValue) {
    ErrorAndContinue("Data truncated in line %lld!", LineCount);
    size = kKeptLength;
  }
  // The line feed, which only a piece's last byte can be, is the line end.
  if (kept[size - 1] == '\n') {
    --size;
  }
  StoreLine(entry, kept, size);
}

// The bucket of a place where a keyword may start: from its first byte and
// its sixth, which every keyword has and sets apart those that start alike.
const std::size_t kBuckets = 64;
inline std::size_t BucketAt(const char* at) {
  return (static_cast<unsigned char>(at[0]) ^
          (static_cast<unsigned char>(at[kShortestKeyword - 1]) << 1)) &
         (kBuckets - 1);
}

// A row as the keyword lines' path looks at it, through one pointer.
struct SpacedRow {
  char spaced[kLongestKeyword + 2];  // the keyword and a blank
  std::size_t length;                // of the keyword alone
  KeywordEntry* entry;
};

// The rows by their keywords' buckets, in row order, and the bytes sixth in
// a keyword, which stop the scan about once a keyword line (first letters
// would twice or more), as the cuts do. Made when the program starts.
struct Matcher {
  int next[kKeywordCount];  // the next row of the same bucket, or -1
  SpacedRow rows[kKeywordCount];
  int buckets[kBuckets];     // the first row of each, or -1
  unsigned char stops[256];  // 1 for a keyword's sixth letter or a cut byte
  // 1 for what a value on the keyword lines' path may hold: printable bytes
  // but capitals (which might start a keyword), the dash and the cuts.
  unsigned char plain[256];
};

Matcher MakeMatcher() {
  Matcher matcher;
  std::memset(&matcher, 0, sizeof matcher);
  for (std::size_t b = 0; b < kBuckets; ++b) {
    matcher.buckets[b] = -1;
  }
  for (int c = 0; c < 256; ++c) {
    matcher.plain[c] = IsPrintable(static_cast<char>(c)) && c != '-' &&
                       !(c >= 'A' && c <= 'Z');
  }
  for (int row = kKeywordCount - 1; row >= 0; --row) {
    const char* keyword = kKeywords[row];
    SpacedRow& spaced = matcher.rows[row];
    spaced.length = std::strlen(keyword);
    std::memcpy(spaced.spaced, keyword, spaced.length);
    spaced.spaced[spaced.length] = ' ';
    spaced.entry = &KeywordMap[row];
    matcher.next[row] = matcher.buckets[BucketAt(keyword)];
    matcher.buckets[BucketAt(keyword)] = row;
    matcher.stops[static_cast<unsigned char>(keyword[kShortestKeyword - 1])] =
        1;
  }
  for (std::size_t i = 0; i < sizeof kCutBytes; ++i) {
    matcher.stops[static_cast<unsigned char>(kCutBytes[i])] = 1;
    matcher.plain[static_cast<unsigned char>(kCutBytes[i])] = 0;
  }
  return matcher;
}

const Matcher kMatcher = MakeMatcher();

// A shared row holds what the row before does: set once a run of lines ends.
void CountForShared(KeywordEntry* entry) {
  if (entry != &KeywordMap[kKeywordCount - 1] && entry[1].shared) {
    entry[1].size = entry->size;
    entry[1].count = entry->count;
  }
}

// Reads the pieces from `p`, before `end`, that are a keyword, a blank and
// up to seven plain bytes ended by the line feed: the plain reader would
// find only that keyword (none holds another) and store the value whole,
// without a warning. Returns the first other piece; ends are PieceEnd's.
const unsigned char* ReadKeywordLines(const unsigned char* p,
                                      const unsigned char* end) {
  // The last line's row, tried first: keyword lines come in runs of one.
  // The first row of a keyword is found first, never a shared one.
  const SpacedRow* row = nullptr;
  unsigned lines = 0;
  for (;;) {
    const unsigned char* const piece_end = PieceEnd(p, end, 0);
    // The shortest: a keyword, the blank, a byte and the line feed.
    if (piece_end == nullptr || piece_end[-1] != '\n' ||
        static_cast<std::size_t>(piece_end - p) < kShortestKeyword + 3) {
      break;
    }
    const char* const line = reinterpret_cast<const char*>(p);
    if (row == nullptr ||
        std::memcmp(line, row->spaced, row->length + 1) != 0) {
      if (row != nullptr) {
        CountForShared(row->entry);
      }
      int found = kMatcher.buckets[BucketAt(line)];
      while (found >= 0 && std::memcmp(line, kMatcher.rows[found].spaced,
                                       kMatcher.rows[found].length + 1) != 0) {
        found = kMatcher.next[found];
      }
      if (found < 0) {
        break;
      }
      row = &kMatcher.rows[found];
    }
    // The value runs to the line end (a return, or the line feed): its size
    // says how many bytes to look at, without a turn of a loop.
    const unsigned char* const value = p + row->length + 1;
    const unsigned char* const line_end =
        piece_end[-2] == '\r' ? piece_end - 2 : piece_end - 1;
    const std::size_t size = static_cast<std::size_t>(line_end - value);
    unsigned char plain = 1;
    switch (size) {
      case 7:
        plain &= kMatcher.plain[value[6]];  // fall through
      case 6:
        plain &= kMatcher.plain[value[5]];  // fall through
      case 5:
        plain &= kMatcher.plain[value[4]];  // fall through
      case 4:
        plain &= kMatcher.plain[value[3]];  // fall through
      case 3:
        plain &= kMatcher.plain[value[2]];  // fall through
      case 2:
        plain &= kMatcher.plain[value[1]];  // fall through
      case 1:
        plain &= kMatcher.plain[value[0]];
        break;
      default:  // none, or eight and more: left to the plain reader
        plain = 0;
    }
    // A full list (a shared row is as full) is left to the plain reader.
    KeywordEntry& entry = *row->entry;
    if (plain == 0 || entry.count >= entry.capacity) {
      break;
    }
    ++lines;
    StoreLine(entry, reinterpret_cast<const char*>(value), size);
    p = piece_end;
  }
  if (row != nullptr) {
    CountForShared(row->entry);
  }
  LineCount += static_cast<long long>(lines);
  return p;
}

}  // namespace

void ParseLine(const char* line, std::size_t size) {
  if (size < kShortestKeyword) {
    return;
  }
  // The rows found, and where the first of each one's keyword ends.
  unsigned found = 0;
  int lowest = static_cast<int>(kKeywordCount), highest = -1;
  const char* after[kKeywordCount];
  const char* const end = line + size;  // a cut byte or the NUL
  const std::size_t sixth = kShortestKeyword - 1;
  const char* q = line + sixth;  // a keyword line's sixth letter, as a rule
  if (kMatcher.stops[static_cast<unsigned char>(*q)] == 0) {
    q = FirstMarked(q + 1, kMatcher.stops);
  }
  for (; q != end; q = FirstMarked(q + 1, kMatcher.stops)) {
    const char* const here = q - sixth;
    for (int row = kMatcher.buckets[BucketAt(here)]; row >= 0;
         row = kMatcher.next[row]) {
      const std::size_t length = kMatcher.rows[row].length;
      if ((found & 1u << row) == 0 && here + length <= end &&
          std::memcmp(here, kKeywords[row], length) == 0) {
        found |= 1u << row;
        after[row] = here + length;
        lowest = row < lowest ? row : lowest;
        highest = row > highest ? row : highest;
      }
    }
  }
  for (int row = lowest; row <= highest; ++row) {
    if ((found & 1u << row) == 0) {
      continue;
    }
    // The one character after the keyword separates it from the value,
    // whatever that character is.
    if (after[row] != end) {
      StoreValue(KeywordMap[row], after[row] + 1,
                 static_cast<std::size_t>(end - after[row]) - 1);
    } else {
      StoreValue(KeywordMap[row], line, 0);
    }
  }
}

void ReadPrefixFileByPieces(InputFile& input) {
  // One line buffer for the whole file, whatever its number of lines.
  LinePiece piece;
  while (!AtEndOfInput(input)) {
    ReadLinePiece(input, piece);
    ++LineCount;
    ParseLine(piece.text, piece.content);
  }
}

void ReadPrefixFile(InputFile& input, SkipFunction skip, bool keyword_lines) {
  LinePiece piece;
  while (!AtEndOfInput(input)) {
    // Keyword lines by their own path, pieces sure to hold no keyword only
    // counted; the next cut and matched (at once if it starts a capital).
    const unsigned char* next;
    const unsigned char* end;
    UnreadBytes(input, &next, &end);
    if (keyword_lines && next != end && *next >= 'A' && *next <= 'Z') {
      next = ReadKeywordLines(next, end);
      ResumeInputAt(input, next);
    }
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
  ReadPrefixFile(input, SkipFunctions(&count)[0], true);
}

}  // namespace pfx
