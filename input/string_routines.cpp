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
  // Two bytes a turn: an old PC spends as much on the turn as on a byte.
  for (;; p += 2) {
    if (marks[static_cast<unsigned char>(p[0])] != 0) {
      return p;
    }
    if (marks[static_cast<unsigned char>(p[1])] != 0) {
      return p + 1;
    }
  }
}

}  // namespace pfx
