#include "output/config_writer.h"

#include <string>

#include "input/keyword_map.h"
#include "input/string_routines.h"
#include "output/comment_blocks.h"

namespace pfx {

bool WriteLine(std::FILE* file, std::string_view text) {
  if (!text.empty() &&
      std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
    return false;
  }
  return std::fwrite("\r\n", 1, 2, file) == 2;
}

std::int16_t PrefixType() {
  const ValueList& values = KeywordMap[kPrefixTypeIndex].values;
  if (values.empty()) {
    return 0;
  }
  const std::string& text = values.front();
  std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
  if (i == std::string::npos) {
    return 0;
  }
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  // Values hold at most eight characters, so the number cannot overflow.
  long long number = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    number = number * 10 + (text[i] - '0');
  }
  if (negative) {
    number = -number;
  }
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(number & 0xFFFF));
}

bool WriteConfig(std::FILE* file, const std::tm& when) {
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
    for (std::string& value : entry.values) {
      RemoveChar(value, '\n');
      if (!WriteLine(file, value)) {
        return false;
      }
    }
    // One blank line ends a list; an empty list gets a second one.
    if (entry.values.empty() && !WriteLine(file, "")) {
      return false;
    }
    if (!WriteLine(file, "")) {
      return false;
    }
  }
  return true;
}

}  // namespace pfx
