#include "diagnostics/format.h"

#include <cstdint>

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

void PutRepeated(Sink& sink, char c, int count) {
  for (; count > 0; --count) {
    Put(sink, c);
  }
}

// Divides `value` by 10 in 16-bit steps and returns the remainder, so that
// printing a 64-bit number needs no 64-bit division routine, which a DOS
// build does not have.
unsigned DivideBy10(std::uint64_t& value) {
  std::uint32_t remainder = 0;
  std::uint64_t quotient = 0;
  for (int shift = 48; shift >= 0; shift -= 16) {
    const std::uint32_t part =
        (remainder << 16) |
        static_cast<std::uint32_t>((value >> shift) & 0xFFFF);
    quotient |= static_cast<std::uint64_t>(part / 10) << shift;
    remainder = part % 10;
  }
  value = quotient;
  return static_cast<unsigned>(remainder);
}

// How one conversion is to be laid out: its flags, width and precision.
struct Field {
  bool left;
  bool zero;
  int width;
  int precision;  // -1: none
};

void PutField(Sink& sink, const Field& field, const char* text, int length,
              bool numeric) {
  const int pad = field.width > length ? field.width - length : 0;
  if (!field.left) {
    const bool zeros = field.zero && numeric;
    if (zeros && length > 0 && text[0] == '-') {
      Put(sink, '-');
      ++text;
      --length;
    }
    PutRepeated(sink, zeros ? '0' : ' ', pad);
  }
  for (int i = 0; i < length; ++i) {
    Put(sink, text[i]);
  }
  if (field.left) {
    PutRepeated(sink, ' ', pad);
  }
}

void PutNumber(Sink& sink, const Field& field, std::uint64_t magnitude,
               bool negative) {
  char digits[24];
  int at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + DivideBy10(magnitude));
  } while (magnitude != 0);
  if (negative) {
    digits[--at] = '-';
  }
  PutField(sink, field, digits + at, static_cast<int>(sizeof digits) - at,
           true);
}

int ReadNumber(const char*& p) {
  int number = 0;
  while (*p >= '0' && *p <= '9') {
    number = number * 10 + (*p++ - '0');
  }
  return number;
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
    Field field = {false, false, 0, -1};
    for (;; ++p) {
      if (*p == '-') {
        field.left = true;
      } else if (*p == '0') {
        field.zero = true;
      } else {
        break;
      }
    }
    if (*p == '*') {
      field.width = va_arg(ap, int);
      if (field.width < 0) {
        field.left = true;
        field.width = -field.width;
      }
      ++p;
    } else {
      field.width = ReadNumber(p);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        field.precision = va_arg(ap, int);
        ++p;
      } else {
        field.precision = ReadNumber(p);
      }
    }
    int longs = 0;
    bool size_type = false;
    for (; *p == 'l'; ++p) {
      ++longs;
    }
    if (*p == 'z') {
      size_type = true;
      ++p;
    }
    if (longs > 2 || (size_type && longs > 0)) {
      ok = false;
      break;
    }
    switch (*p) {
      case '%':
        Put(sink, '%');
        break;
      case 'c': {
        const char c = static_cast<char>(va_arg(ap, int));
        ok = longs == 0 && !size_type;
        PutField(sink, field, &c, 1, false);
        break;
      }
      case 's': {
        if (longs != 0 || size_type) {
          ok = false;
          break;
        }
        const char* text = va_arg(ap, const char*);
        if (text == nullptr) {
          text = "(null)";
        }
        int length = 0;
        while (text[length] != '\0' &&
               (field.precision < 0 || length < field.precision)) {
          ++length;
        }
        PutField(sink, field, text, length, false);
        break;
      }
      case 'd':
      case 'i': {
        long long value =
            size_type    ? static_cast<long long>(va_arg(ap, std::ptrdiff_t))
            : longs == 2 ? va_arg(ap, long long)
            : longs == 1 ? va_arg(ap, long)
                         : va_arg(ap, int);
        const bool negative = value < 0;
        const std::uint64_t magnitude =
            negative ? 0 - static_cast<std::uint64_t>(value)
                     : static_cast<std::uint64_t>(value);
        PutNumber(sink, field, magnitude, negative);
        break;
      }
      case 'u': {
        const std::uint64_t value = size_type ? va_arg(ap, std::size_t)
                                    : longs == 2
                                        ? va_arg(ap, unsigned long long)
                                    : longs == 1 ? va_arg(ap, unsigned long)
                                                 : va_arg(ap, unsigned);
        PutNumber(sink, field, value, false);
        break;
      }
      default:
        ok = false;
        break;
    }
  }
  va_end(ap);
  if (size > 0) {
    sink.buffer[sink.length < size ? sink.length : size - 1] = '\0';
  }
  return ok ? static_cast<int>(sink.length) : -1;
}

}  // namespace pfx
