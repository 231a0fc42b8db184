// FLOOR.EXE, for the DOS speed benchmark only: reads PREFIXES.TXT once, in
// blocks as large as PFXSHIFT.EXE's, counts its line feeds and writes the
// count: the least that any reader of the file must do.
#include <cstdint>

#include "tests/dos/runtime/int21.h"

namespace dos = pfx::dos;

int main() {
  static char block[2048];
  const long handle = dos::Open("PREFIXES.TXT", 0);
  if (handle < 0) {
    return 1;
  }
  std::uint32_t lines = 0;
  for (;;) {
    const long got = dos::Read(static_cast<int>(handle), block, sizeof block);
    if (got <= 0) {
      break;
    }
    for (long i = 0; i < got; ++i) {
      lines += block[i] == '\n' ? 1 : 0;
    }
  }
  dos::Close(static_cast<int>(handle));
  char text[12];
  int at = sizeof text;
  text[--at] = '\n';
  text[--at] = '\r';
  do {
    text[--at] = static_cast<char>('0' + lines % 10);
    lines /= 10;
  } while (lines != 0);
  dos::Write(1, text + at, static_cast<std::uint16_t>(sizeof text - at));
  return 0;
}
