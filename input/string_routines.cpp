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

const unsigned char* FirstMarked(const unsigned char* p,
                                 const unsigned char* last,
                                 const unsigned char* marks) {
  while (p <= last && marks[*p] == 0) {
    ++p;
  }
  return p;
}

}  // namespace pfx
