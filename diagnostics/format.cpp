#include "diagnostics/format.h"

namespace pfx {

namespace {

// Collects the formatted text, keeping what fits and counting the rest.
struct Sink {
  char* buffer;
  std::size_t size;
  std::size_t length;
};

void Put(Sink& sink, char c) {
  if (sink.length + 1 < sink.size) {
    sink.buffer[sink.length] = c;
  }
  ++sink.length;
}

// `value` in decimal, at least `width` places, filled with `fill` before a
// sign as the C library does it: zeros after the sign, blanks before it.
void PutNumber(Sink& sink, long long value, int width, char fill) {
  char digits[24];
  int at = sizeof digits;
  // The magnitude as an unsigned number, which the least value has too.
  unsigned long long magnitude =
      value < 0 ? 0 - static_cast<unsigned long long>(value)
                : static_cast<unsigned long long>(value);
  do {
    digits[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  int length = static_cast<int>(sizeof digits) - at + (value < 0 ? 1 : 0);
  if (value < 0 && fill == '0') {
    Put(sink, '-');
  }
  for (; length < width; ++length) {
    Put(sink, fill);
  }
  if (value < 0 && fill != '0') {
    Put(sink, '-');
  }
  for (; at < static_cast<int>(sizeof digits); ++at) {
    Put(sink, digits[at]);
  }
}

}  // namespace

int FormatText(char* buffer, std::size_t size, const char* format,
               std::va_list args) {
  Sink sink = {buffer, size, 0};
  std::va_list ap;
  va_copy(ap, args);
  bool ok = true;
  for (const char* p = format; ok && *p != '\0'; ++p) {
    if (*p != '%') {
      Put(sink, *p);
      continue;
    }
    ++p;
    const char fill = *p == '0' ? '0' : ' ';
    p += *p == '0' ? 1 : 0;
    int width = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
      width = width * 10 + (*p - '0');
    }
    const bool wide = p[0] == 'l' && p[1] == 'l';
    p += wide ? 2 : 0;
    if (*p == 's' && !wide && width == 0) {
      for (const char* text = va_arg(ap, const char*); *text != '\0'; ++text) {
        Put(sink, *text);
      }
    } else if (*p == 'd') {
      PutNumber(sink, wide ? va_arg(ap, long long) : va_arg(ap, int), width,
                fill);
    } else {
      ok = false;
    }
  }
  va_end(ap);
  if (size > 0) {
    sink.buffer[sink.length < size ? sink.length : size - 1] = '\0';
  }
  return ok ? static_cast<int>(sink.length) : -1;
}

}  // namespace pfx
