#include "output/config_writer.h"

#include <cstring>

#include "input/keyword_map.h"
#include "output/comment_blocks.h"

namespace pfx {

std::int16_t PrefixType() {
  const KeywordEntry& entry = KeywordMap[kPrefixTypeIndex];
  if (entry.count == 0) {
    return 0;
  }
  // The first value's line, up to its line end.
  const char* const text = entry.lines;
  const std::size_t size = entry.size;
  std::size_t i = 0;
  while (i < size && std::strchr(" \t\n\v\f\r", text[i]) != nullptr) {
    ++i;
  }
  bool negative = false;
  if (i < size && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Only the low 16 bits are kept, which 16-bit arithmetic gives as well.
  std::uint16_t number = 0;
  for (; i < size && text[i] >= '0' && text[i] <= '9'; ++i) {
    number = static_cast<std::uint16_t>(number * 10 + (text[i] - '0'));
  }
  if (negative) {
    number = static_cast<std::uint16_t>(0 - number);
  }
  return static_cast<std::int16_t>(number);
}

bool WriteConfig(TextOutput& file, const DateTime& when) {
  const std::size_t left_out =
      PrefixType() > 0 ? kLocalPrefixesIndex : kTollPrefixesIndex;
  for (std::size_t index = 0; index < kPrefixTypeIndex; ++index) {
    if (index == left_out) {
      continue;
    }
    KeywordEntry& entry = KeywordMap[index];
    if (!WriteCommentBlock(file, index, when) ||
        !WriteLine(file, entry.header)) {
      return false;
    }
    // The values are stored as the lines they are written as.
    if (!PutText(file, entry.lines, entry.size)) {
      return false;
    }
    // One blank line ends a list; an empty list gets a second one.
    if (entry.count == 0 && !WriteLine(file, "")) {
      return false;
    }
    if (!WriteLine(file, "")) {
      return false;
    }
  }
  return true;
}

}  // namespace pfx
