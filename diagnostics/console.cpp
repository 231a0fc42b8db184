#include "diagnostics/console.h"

#include <cstddef>

namespace pfx {

namespace {

const char kCtrlZ = 0x1A;
// The longest line that DOS's console input gives, its CR LF included.
const std::size_t kConsoleLine = 128;

}  // namespace

bool WriteConsole(Handle stream, const char* text) {
  // Widened through a buffer, so that a message costs a few writes.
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
  // Read with room for a whole line: a DOS console hands a typed line only
  // to a read that can take it with its CR LF. One line at most, so that a
  // stream without line ends, as /dev/zero, cannot hold the run up.
  char line[kConsoleLine];
  std::size_t used = 0;
  int first = kNoAnswer;
  while (used < sizeof line) {
    const long got = ReadSome(stream, line + used, sizeof line - used);
    if (got < 0) {
      return kAnswerUnreadable;
    }
    if (got == 0) {
      break;
    }
    const std::size_t end = used + static_cast<std::size_t>(got);
    for (; used < end; ++used) {
      const char c = line[used];
      if (c == kCtrlZ || c == '\n') {
        return first;
      }
      if (c != '\r' && first == kNoAnswer) {
        first = static_cast<unsigned char>(c);
      }
    }
  }
  return first;
}

}  // namespace pfx
