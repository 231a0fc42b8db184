#include "platform/console.h"

#include <array>

namespace pfx {

namespace {

constexpr char kCtrlZ = 0x1A;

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
  int first = -1;
  for (;;) {
    char c = 0;
    if (ReadSome(stream, &c, 1) != 1 || c == kCtrlZ || c == '\n') {
      return first;
    }
    if (c != '\r' && first == -1) {
      first = static_cast<unsigned char>(c);
    }
  }
}

}  // namespace pfx
