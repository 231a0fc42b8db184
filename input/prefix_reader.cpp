#include "input/prefix_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "diagnostics/diagnostics.h"
#include "input/keyword_map.h"
#include "input/piece_scanner.h"
#include "input/string_routines.h"

namespace pfx {

namespace {

// A ";" or "#" starts a comment, and a NUL ends the text, in the same way.
constexpr std::string_view kContentEnds(";#\0", 3);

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
constexpr unsigned kNul = 4;
constexpr std::array<unsigned char, 256> kValueBytes = [] {
  std::array<unsigned char, 256> kinds{};
  for (int c = 0x20; c <= 0x7E; ++c) {
    kinds[c] = kPrintable;
  }
  kinds['-'] |= kDash;
  kinds[0] = kNul;
  return kinds;
}();

void StoreValue(KeywordEntry& entry, std::string_view value) {
  // The value is cleaned in a copy as long as a line piece, then kept in
  // the list's next slot, which it always fits once cleaned. One pass
  // makes the copy and notes what the checks need, with one look-up a
  // byte: thousands of values take a 386 long enough as it is.
  char copy[kPieceLength + 1];
  const std::size_t length = std::min(value.size(), kPieceLength);
  unsigned seen = 0;
  for (std::size_t i = 0; i < length; ++i) {
    copy[i] = value[i];
    seen |= kValueBytes[static_cast<unsigned char>(value[i])];
  }
  copy[length] = '\0';
  const bool printable =
      (seen & kPrintable) != 0 || HasPrintable(value.substr(length));
  // A NUL, which no reader passes on, ends the copy as a C string.
  const bool dash =
      (seen & kDash) != 0 && ((seen & kNul) == 0 || std::strchr(copy, '-'));
  std::size_t kept = (seen & kNul) == 0 ? length : std::strlen(copy);
  if (!printable) {
    ErrorAndContinue("No data encountered after keyword in line %lld!",
                     LineCount);
    return;
  }
  if (entry.count >= entry.capacity) {
    ErrorAndDie("Too many %.*s in CBV prefix file!",
                static_cast<int>(entry.keyword.size()), entry.keyword.data());
  }
  if (dash) {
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

}  // namespace

namespace {

// The keywords as the matcher looks for them: each distinct keyword once,
// with the rows that have it, and for each byte the keywords that start
// with it. The line is passed over once; only where a keyword's first
// letter stands is it compared, its first four bytes as one word.
constexpr std::uint8_t kNoKeyword = 0xFF;
constexpr std::size_t kHeadSize = 4;

struct Keyword {
  std::string_view text;
  std::uint32_t head;  // the first kHeadSize bytes as a word
  std::array<bool, kKeywordCount> rows;
};

struct Keywords {
  std::array<Keyword, kKeywordCount> distinct;
  // For each byte, which of `starting` lists the keywords that start with
  // it; the list 0 is empty. Each list is ended by kNoKeyword.
  std::array<std::uint8_t, 256> by_first_byte;
  std::array<std::array<std::uint8_t, kKeywordCount + 1>, kKeywordCount + 1>
      starting;
  std::size_t shortest;  // no keyword is shorter, nor than kHeadSize
};

std::uint32_t Head(const char* bytes) {
  std::uint32_t head;
  std::memcpy(&head, bytes, sizeof head);
  return head;
}

Keywords MakeKeywords() {
  Keywords keywords{};
  keywords.shortest = kPieceLength;
  for (auto& starting : keywords.starting) {
    starting.fill(kNoKeyword);
  }
  std::size_t count = 0;
  std::size_t lists = 1;
  for (std::size_t row = 0; row < kKeywordCount; ++row) {
    const std::string_view text = KeywordMap[row].keyword;
    std::size_t k = 0;
    while (k < count && keywords.distinct[k].text != text) {
      ++k;
    }
    if (k == count) {
      char head[kHeadSize] = {};
      text.copy(head, kHeadSize);
      keywords.distinct[count++] = {text, Head(head), {}};
      std::uint8_t& list =
          keywords.by_first_byte[static_cast<unsigned char>(text[0])];
      if (list == 0) {
        list = static_cast<std::uint8_t>(lists++);
      }
      auto& starting = keywords.starting[list];
      *std::find(starting.begin(), starting.end(), kNoKeyword) =
          static_cast<std::uint8_t>(k);
      keywords.shortest = std::min(keywords.shortest, text.size());
    }
    keywords.distinct[k].rows[row] = true;
  }
  keywords.shortest = std::max(keywords.shortest, kHeadSize);
  return keywords;
}

// True when `keyword` stands at `text`, whose first kHeadSize bytes are
// `head` and which has at least as many bytes as the keyword.
bool KeywordAt(const Keyword& keyword, std::uint32_t head, const char* text) {
  if (head != keyword.head) {
    return false;
  }
  for (std::size_t i = kHeadSize; i < keyword.text.size(); ++i) {
    if (text[i] != keyword.text[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

void ParseLine(std::string_view line) {
  static const Keywords kKeywords = MakeKeywords();
  // Where each row's keyword is first found, as find() would find it.
  std::array<std::size_t, kKeywordCount> found;
  found.fill(std::string_view::npos);
  if (line.size() >= kKeywords.shortest) {
    const std::size_t last_start = line.size() - kKeywords.shortest;
    for (std::size_t i = 0; i <= last_start; ++i) {
      const auto& starting =
          kKeywords.starting[kKeywords.by_first_byte[static_cast<unsigned char>(
              line[i])]];
      if (starting[0] == kNoKeyword) {
        continue;
      }
      const std::uint32_t head = Head(line.data() + i);
      for (const std::uint8_t* k = starting.data(); *k != kNoKeyword; ++k) {
        const Keyword& keyword = kKeywords.distinct[*k];
        if (line.size() - i < keyword.text.size() ||
            !KeywordAt(keyword, head, line.data() + i)) {
          continue;
        }
        for (std::size_t row = 0; row < kKeywordCount; ++row) {
          if (keyword.rows[row] && found[row] == std::string_view::npos) {
            found[row] = i;
          }
        }
      }
    }
  }
  for (std::size_t row = 0; row < kKeywordCount; ++row) {
    if (found[row] == std::string_view::npos) {
      continue;
    }
    KeywordEntry& entry = KeywordMap[row];
    // The one character after the keyword separates it from the value,
    // whatever that character is.
    const std::size_t separator = found[row] + entry.keyword.size();
    const std::string_view value = separator < line.size()
                                       ? line.substr(separator + 1)
                                       : std::string_view{};
    StoreValue(entry, value);
  }
}

void ReadPrefixFileByPieces(InputFile& input) {
  // One line buffer for the whole file, so memory does not grow with the
  // number of lines.
  LinePiece line;
  while (!AtEndOfInput(input)) {
    ReadLinePiece(input, line);
    ++LineCount;
    const std::string_view content(line.text, line.length);
    ParseLine(content.substr(0, content.find_first_of(kContentEnds)));
  }
}

void ReadPrefixFile(InputFile& input) {
  ScanPieces(input, ParseLine);
}

}  // namespace pfx
