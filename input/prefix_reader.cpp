#include "input/prefix_reader.h"

#include <string>

#include "driver/diagnostics.h"
#include "input/keyword_map.h"
#include "input/string_routines.h"

namespace pfx {

namespace {

// A ";" or "#" starts a comment, and a NUL ends the text, in the same way.
constexpr std::string_view kContentEnds(";#\0", 3);

// A stored value longer than this, counting its line feed, is cut to
// kKeptLength characters.
constexpr std::size_t kLongestValue = 8;
constexpr std::size_t kKeptLength = 7;

// True when nothing but a line feed is left: written out, such a value
// would be an empty line, which ends its list for the validator.
bool IsEmptyValue(const std::string& value) {
  return value.empty() || value == "\n";
}

void StoreValue(KeywordEntry& entry, std::string_view value) {
  if (!HasPrintable(value)) {
    ErrorAndContinue("No data encountered after keyword in line %lld!",
                     LineCount);
    return;
  }
  if (entry.values.size() >= static_cast<std::size_t>(entry.capacity)) {
    ErrorAndDie("Too many %.*s in CBV prefix file!",
                static_cast<int>(entry.keyword.size()), entry.keyword.data());
  }
  std::string copy = StrDupOrDie(value);
  if (copy.find('-') != std::string::npos) {
    RemoveChar(copy, '-');
    ErrorAndContinue("Illegal dash character found and removed in line %lld!",
                     LineCount);
    if (IsEmptyValue(copy)) {
      ErrorAndContinue("No data encountered after keyword in line %lld!",
                       LineCount);
      return;
    }
  }
  if (copy.size() > kLongestValue) {
    ErrorAndContinue("Data truncated in line %lld!", LineCount);
    TruncateString(copy, kKeptLength);
  }
  entry.values.push_back(std::move(copy));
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

void ReadPrefixFile(InputFile& input) {
  ReserveKeywordMap();
  // One line buffer for the whole file, so memory does not grow with the
  // number of lines.
  std::string line = NewLineBuffer();
  while (!AtEndOfInput(input)) {
    ReadLinePiece(input, line);
    ++LineCount;
    const std::size_t end = line.find_first_of(kContentEnds);
    if (end != std::string::npos) {
      line.resize(end);
    }
    ParseLine(line);
  }
}

}  // namespace pfx
