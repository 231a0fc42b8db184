#include "make_large_input.h"

#include <string_view>

namespace pfx_bench {

std::string MakeLargeInput(std::size_t bytes) {
  constexpr std::string_view kComment =
      "; Numbers below were checked by the Sysop on the first of the "
      "month.\r\n";
  std::string values = "THISCOD 212\r\nPFXTYP 1\r\n";
  for (const char* keyword : {"BADCOD", "APPCOD", "BADPFX", "PREFIX"}) {
    for (int i = 0; i < 600; ++i) {
      values += std::string(keyword) + " " + std::to_string(200 + i) + "\r\n";
    }
  }
  for (int i = 0; i < 600; ++i) {
    values += "BADNUM " + std::to_string(5550000 + i) + "\r\n";
  }
  std::string text;
  text.reserve(bytes + values.size());
  // Values first, then comments: the reader still matches every line.
  text += values;
  while (text.size() < bytes) {
    text += kComment;
  }
  return text;
}

}  // namespace pfx_bench
