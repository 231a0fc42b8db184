#include "platform/console.h"

#include <cstddef>

namespace pfx {

namespace {

const char kCtrlZ = 0x1A;
// The longest line that DOS's console input gives, its CR LF included.
const std::size_t kConsoleLine = 128;

}  // namespace

bool WriteConsole(Handle stream, const char* text) {
  // Line ends are widened through a small buffer, written whenever it
  // fills, so that a long message costs a few writes, not one a byte.
  char buffer[256];
  std::size_t used = 0;
  bool ok = true;
  for (; *text != '\0'; ++text) {
    if (used + 2 > sizeof buffer) {
      ok = WriteAll(stream, buffer, used) && ok;
      used = 0;
    }
    if (*text == '\n') {
      buffer[used++] = '\r';
    }
    buffer[used++] = *text;
  }
  if (used > 0) {
    ok = WriteAll(stream, buffer, used) && ok;
  }
  return ok;
}

int ReadAnswer(Handle stream) {
  // Read with room for a whole line: a DOS console hands out a typed line
  // only to a read that can take it with its CR LF, and a read of one byte
  // at a time may wait there for good. What follows the line is not used.
  char line[kConsoleLine];
  int first = kNoAnswer;
  for (;;) {
    const long got = ReadSome(stream, line, sizeof line);
    if (got < 0) {
      return kAnswerUnreadable;
    }
    if (got == 0) {
      return first;
    }
    for (long i = 0; i < got; ++i) {
      const char c = line[i];
      if (c == kCtrlZ || c == '\n') {
        return first;
      }
      if (c != '\r' && first == kNoAnswer) {
        first = static_cast<unsigned char>(c);
      }
    }
  }
}

}  // namespace pfx
