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

void StoreValue(KeywordEntry& entry, std::string_view value) {
  if (!HasPrintable(value)) {
    ErrorAndContinue("No data encountered after keyword in line %lld!",
                     LineCount);
    return;
  }
  if (entry.count >= entry.capacity) {
    ErrorAndDie("Too many %.*s in CBV prefix file!",
                static_cast<int>(entry.keyword.size()), entry.keyword.data());
  }
  // The value is cleaned in a copy as long as a line piece, then kept in
  // the list's next slot, which it always fits once cleaned.
  char copy[kPieceLength + 1];
  const std::size_t length = std::min(value.size(), kPieceLength);
  std::memcpy(copy, value.data(), length);
  copy[length] = '\0';
  if (std::strchr(copy, '-') != nullptr) {
    RemoveChar(copy, '-');
    ErrorAndContinue("Illegal dash character found and removed in line %lld!",
                     LineCount);
    if (IsEmptyValue(copy)) {
      ErrorAndContinue("No data encountered after keyword in line %lld!",
                       LineCount);
      return;
    }
  }
  std::size_t kept = std::strlen(copy);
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

// For each byte, the rows of the keyword map whose keyword starts with it,
// ended by kNoRow: the line is passed over once, and only where a
// keyword's first letter stands is it compared.
constexpr std::uint8_t kNoRow = 0xFF;
struct FirstBytes {
  std::array<std::array<std::uint8_t, kKeywordCount + 1>, 256> rows;
  std::size_t shortest;  // the length of the shortest keyword
};

FirstBytes MakeFirstBytes() {
  FirstBytes first{};
  first.shortest = kPieceLength;
  for (auto& rows : first.rows) {
    rows.fill(kNoRow);
  }
  for (std::size_t row = 0; row < kKeywordCount; ++row) {
    const std::string_view keyword = KeywordMap[row].keyword;
    auto& rows = first.rows[static_cast<unsigned char>(keyword[0])];
    *std::find(rows.begin(), rows.end(), kNoRow) =
        static_cast<std::uint8_t>(row);
    first.shortest = std::min(first.shortest, keyword.size());
  }
  return first;
}

bool StartsWith(const char* text, std::string_view keyword) {
  for (const char c : keyword) {
    if (*text++ != c) {
      return false;
    }
  }
  return true;
}

}  // namespace

void ParseLine(std::string_view line) {
  static const FirstBytes kFirst = MakeFirstBytes();
  // Where each row's keyword is first found, as find() would find it.
  std::array<std::size_t, kKeywordCount> found;
  found.fill(std::string_view::npos);
  if (line.size() >= kFirst.shortest) {
    const std::size_t last_start = line.size() - kFirst.shortest;
    for (std::size_t i = 0; i <= last_start; ++i) {
      const auto& rows = kFirst.rows[static_cast<unsigned char>(line[i])];
      for (const std::uint8_t* row = rows.data(); *row != kNoRow; ++row) {
        const std::string_view keyword = KeywordMap[*row].keyword;
        if (found[*row] == std::string_view::npos &&
            line.size() - i >= keyword.size() &&
            StartsWith(line.data() + i, keyword)) {
          found[*row] = i;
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
