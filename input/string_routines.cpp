#include "input/string_routines.h"

#include <algorithm>

namespace pfx {

void RemoveChar(char* text, char character) {
  char* out = text;
  for (const char* in = text; *in != '\0'; ++in) {
    if (*in != character) {
      *out++ = *in;
    }
  }
  *out = '\0';
}

void TruncateString(char* text, std::size_t n) {
  std::size_t i = 0;
  while (i < n && text[i] != '\0') {
    ++i;
  }
  text[i] = '\0';
}

bool HasPrintable(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte <= 0x7E;
  });
}

}  // namespace pfx
