#include "output/config_writer.h"

#include <cstring>

#include "input/keyword_map.h"
#include "input/string_routines.h"
#include "output/comment_blocks.h"

namespace pfx {

namespace {

// Writes a stored value and its line end, less the value's line feeds,
// which are removed from it first.
bool PutValueLine(TextOutput& file, Value& value) {
  std::size_t size = std::strlen(value.text);
  const char* line_feed =
      static_cast<const char*>(std::memchr(value.text, '\n', size));
  if (line_feed == value.text + size - 1) {
    --size;  // the usual one: a value ends where its piece did
  } else if (line_feed != nullptr) {
    RemoveChar(value.text, '\n');
    size = std::strlen(value.text);
  }
  return PutLine(file, value.text, size);
}

}  // namespace

std::int16_t PrefixType() {
  const KeywordEntry& entry = KeywordMap[kPrefixTypeIndex];
  if (entry.count == 0) {
    return 0;
  }
  const char* text = entry.values[0].text;
  std::size_t i = 0;
  while (text[i] != '\0' && std::strchr(" \t\n\v\f\r", text[i]) != nullptr) {
    ++i;
  }
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  // Values hold at most eight characters, so the number cannot overflow.
  long long number = 0;
  for (; text[i] >= '0' && text[i] <= '9'; ++i) {
    number = number * 10 + (text[i] - '0');
  }
  if (negative) {
    number = -number;
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(number & 0xFFFF));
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
    for (std::int16_t i = 0; i < entry.count; ++i) {
      if (!PutValueLine(file, entry.values[i])) {
        return false;
      }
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
