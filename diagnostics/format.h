// A small printf: the part of it that the program's messages use, with no
// C library behind it, so that it works the same on every system.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace pfx {

// Formats like vsnprintf into `buffer` of `size` bytes, cutting the text
// to size - 1 characters and always ending it with a terminator (when size
// is at least 1). Returns the length the whole text would have, or -1 for
// a format it does not know. It knows what the program's messages use: %s,
// and %d with the flag '0', a width in digits and the length modifier ll,
// as in "%s", "%02d", "%4d" and "%lld".
int FormatText(char* buffer, std::size_t size, const char* format,
               std::va_list args);

}  // namespace pfx
