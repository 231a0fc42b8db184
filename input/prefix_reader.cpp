#include "input/prefix_reader.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "diagnostics/diagnostics.h"
#include "input/keyword_map.h"
#include "input/string_routines.h"

namespace pfx {

namespace {

// A value longer than kLongestValue, counting its line feed, is cut to
// this many characters.
constexpr std::size_t kKeptLength = 7;

// True when nothing but a line feed is left: written out, such a value
// would be an empty line, which ends its list for the validator.
bool IsEmptyValue(const char* value) {
  return value[0] == '\0' || (value[0] == '\n' && value[1] == '\0');
}

// What StoreValue looks for in a value's bytes.
constexpr unsigned kPrintable = 1;
constexpr unsigned kDash = 2;
constexpr std::array<unsigned char, 256> kValueBytes = [] {
  std::array<unsigned char, 256> kinds{};
  for (int c = 0x20; c <= 0x7E; ++c) {
    kinds[c] = kPrintable;
  }
  kinds['-'] |= kDash;
  return kinds;
}();

// Stores a cleaned copy of `value`, the rest of a piece's content after a
// keyword and its separator: at most a piece, and no NUL, which cuts.
void StoreValue(KeywordEntry& entry, std::string_view value) {
  // One pass makes the copy and notes what the checks need, with one
  // look-up a byte: thousands of values take a 386 long enough as it is.
  char copy[kPieceLength + 1];
  unsigned seen = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    copy[i] = value[i];
    seen |= kValueBytes[static_cast<unsigned char>(value[i])];
  }
  copy[value.size()] = '\0';
  if ((seen & kPrintable) == 0) {
    ErrorAndContinue("No data encountered after keyword in line %lld!",
                     LineCount);
    return;
  }
  if (entry.count >= entry.capacity) {
    ErrorAndDie("Too many %.*s in CBV prefix file!",
                static_cast<int>(entry.keyword.size()), entry.keyword.data());
  }
  std::size_t kept = value.size();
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
  Value& slot = entry.values[static_cast<std::size_t>(entry.count)];
  std::memcpy(slot.text.data(), copy, kept + 1);
  ++entry.count;
}

// The keywords as the matcher looks for them: each distinct keyword once,
// the rows that have it, and for each byte the keywords that start with
// it, as bit sets. The line is passed over once; only where a keyword's
// first letter stands is it compared, its first four bytes as one word.
struct Matcher {
  std::array<std::string_view, kKeywordCount> keywords{};
  std::array<unsigned, kKeywordCount> rows{};  // bit r: row r has it
  std::array<unsigned char, 256> starting{};   // bit k: keyword k starts so
};

constexpr Matcher kMatcher = [] {
  Matcher matcher;
  std::size_t count = 0;
  for (std::size_t row = 0; row < kKeywordCount; ++row) {
    std::size_t k = 0;
    while (k < count && matcher.keywords[k] != kKeywords[row]) {
      ++k;
    }
    count += k == count ? 1 : 0;
    matcher.keywords[k] = kKeywords[row];
    matcher.rows[k] |= 1u << row;
    matcher.starting[static_cast<unsigned char>(kKeywords[row][0])] |=
        static_cast<unsigned char>(1u << k);
  }
  return matcher;
}();

constexpr std::size_t kHeadSize = 4;
static_assert(kShortestKeyword >= kHeadSize);

std::uint32_t Head(const char* bytes) {
  std::uint32_t head;
  std::memcpy(&head, bytes, sizeof head);
  return head;
}

// True when keyword `k` stands at `text`, whose first kHeadSize bytes are
// `head` and which has `room` bytes.
bool KeywordAt(std::size_t k, std::uint32_t head, const char* text,
               std::size_t room) {
  // The keywords' heads as words, in the processor's own byte order.
  static const std::array<std::uint32_t, kKeywordCount> heads = [] {
    std::array<std::uint32_t, kKeywordCount> words{};
    for (std::size_t i = 0; i < kKeywordCount; ++i) {
      words[i] =
          kMatcher.keywords[i].empty() ? 0 : Head(kMatcher.keywords[i].data());
    }
    return words;
  }();
  const std::string_view keyword = kMatcher.keywords[k];
  if (room < keyword.size() || head != heads[k]) {
    return false;
  }
  for (std::size_t i = kHeadSize; i < keyword.size(); ++i) {
    if (text[i] != keyword[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

void ParseLine(std::string_view line) {
  // Where each row's keyword is first found, as find() would find it.
  std::array<std::size_t, kKeywordCount> found;
  unsigned found_rows = 0;
  for (std::size_t i = 0; i + kShortestKeyword <= line.size(); ++i) {
    unsigned candidates =
        kMatcher.starting[static_cast<unsigned char>(line[i])];
    if (candidates == 0) {
      continue;
    }
    const std::uint32_t head = Head(line.data() + i);
    for (; candidates != 0; candidates &= candidates - 1) {
      const auto k = static_cast<std::size_t>(__builtin_ctz(candidates));
      if (!KeywordAt(k, head, line.data() + i, line.size() - i)) {
        continue;
      }
      for (unsigned fresh = kMatcher.rows[k] & ~found_rows; fresh != 0;
           fresh &= fresh - 1) {
        found[static_cast<std::size_t>(__builtin_ctz(fresh))] = i;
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
    const std::size_t separator = found[row] + entry.keyword.size();
    StoreValue(entry, separator < line.size() ? line.substr(separator + 1)
                                              : std::string_view{});
  }
}

void ReadPrefixFileByPieces(InputFile& input) {
  // One line buffer for the whole file, so memory does not grow with the
  // number of lines.
  LinePiece piece;
  while (!AtEndOfInput(input)) {
    ReadLinePiece(input, piece);
    ++LineCount;
    ParseLine({piece.text, piece.content});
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
    const auto* data = reinterpret_cast<const unsigned char*>(input.data);
    const unsigned char* const next = data + input.position;
    if (next == data + input.length || *next < 'A' || *next > 'Z') {
      const SkippedPieces skipped = skip(next, data + input.length);
      LineCount += static_cast<long long>(skipped.count);
      input.position = static_cast<std::size_t>(skipped.resume - data);
    }
    ReadLinePiece(input, piece);
    ++LineCount;
    ParseLine({piece.text, piece.content});
  }
}

void ReadPrefixFile(InputFile& input) {
  ReadPrefixFile(input, SkipFunctions().front());
}

}  // namespace pfx
