#include "input/prefix_reader.h"

#include <algorithm>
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
  if (std::strlen(copy) > kLongestValue) {
    ErrorAndContinue("Data truncated in line %lld!", LineCount);
    TruncateString(copy, kKeptLength);
  }
  Value& slot = entry.values[static_cast<std::size_t>(entry.count)];
  std::memcpy(slot.text.data(), copy, std::strlen(copy) + 1);
  ++entry.count;
}

}  // namespace

void ParseLine(std::string_view line) {
  for (KeywordEntry& entry : KeywordMap) {
    const std::size_t found = line.find(entry.keyword);
    if (found == std::string_view::npos) {
      continue;
    }
    // The one character after the keyword separates it from the value,
    // whatever that character is.
    const std::size_t separator = found + entry.keyword.size();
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
