#include "input/string_routines.h"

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

const char* FirstMarked(const char* p, const unsigned char* marks) {
  while (marks[static_cast<unsigned char>(*p)] == 0) {
    ++p;
  }
  return p;
}

}  // namespace pfx
