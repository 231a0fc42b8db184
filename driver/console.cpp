/*
 * Carries console text between the program's line feeds and DOS line ends. Output is written piece
 * by piece and then flushed; an answer is read to the end of its line.
 */
#include "driver/console.h"

namespace pfx {

namespace {

constexpr int kCtrlZ = 0x1A;

bool WriteBytes(std::FILE* stream, std::string_view bytes) {
  return bytes.empty() ||
         std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
}

}  // namespace

bool WriteConsole(std::FILE* stream, std::string_view text) {
  bool ok = true;
  for (;;) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      ok = WriteBytes(stream, text) && ok;
      break;
    }
    ok = WriteBytes(stream, text.substr(0, end)) && ok;
    ok = WriteBytes(stream, "\r\n") && ok;
    text.remove_prefix(end + 1);
  }
  return std::fflush(stream) == 0 && ok;
}

// For "yes\r\n" this returns 'y' and still consumes the rest, so the next question starts on a
// fresh line.
int ReadAnswer(std::FILE* stream) {
  int first = EOF;
  for (;;) {
    const int c = std::getc(stream);
    if (c == EOF || c == kCtrlZ || c == '\n') {
      return first;
    }
    if (c != '\r' && first == EOF) {
      first = c;
    }
  }
}

}  // namespace pfx
