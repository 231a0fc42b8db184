#include "input/string_routines.h"

#include <algorithm>

namespace pfx {

void RemoveChar(std::string& text, char character) {
  text.erase(std::remove(text.begin(), text.end(), character), text.end());
}

void TruncateString(std::string& text, std::size_t n) {
  if (text.size() > n) {
    text.resize(n);
  }
}

bool HasPrintable(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte <= 0x7E;
  });
}

}  // namespace pfx
