#include "platform/console.h"

#include <array>

namespace pfx {

namespace {

constexpr char kCtrlZ = 0x1A;
// The longest line that DOS's console input gives, its CR LF included.
constexpr std::size_t kConsoleLine = 128;

}  // namespace

bool WriteConsole(Handle stream, std::string_view text) {
  // Line ends are widened through a small buffer, written whenever it
  // fills, so that a long message costs a few writes, not one a byte.
  std::array<char, 256> buffer;
  std::size_t used = 0;
  bool ok = true;
  for (const char c : text) {
    if (used + 2 > buffer.size()) {
      ok = WriteAll(stream, buffer.data(), used) && ok;
      used = 0;
    }
    if (c == '\n') {
      buffer[used++] = '\r';
    }
    buffer[used++] = c;
  }
  if (used > 0) {
    ok = WriteAll(stream, buffer.data(), used) && ok;
  }
  return ok;
}

int ReadAnswer(Handle stream) {
  // Read with room for a whole line: a DOS console hands out a typed line
  // only to a read that can take it with its CR LF, and a read of one byte
  // at a time may wait there for good. What follows the line is not used.
  std::array<char, kConsoleLine> line;
  int first = kNoAnswer;
  for (;;) {
    const long got = ReadSome(stream, line.data(), line.size());
    if (got < 0) {
      return kAnswerUnreadable;
    }
    if (got == 0) {
      return first;
    }
    for (long i = 0; i < got; ++i) {
      const char c = line[static_cast<std::size_t>(i)];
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
