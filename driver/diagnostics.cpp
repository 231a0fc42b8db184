/*
 * Formats messages to standard error, ends the run on fatal ones, and allocates buffers and
 * strings on the way. A fatal message goes through a work buffer to the console and then to
 * EndRun, which is the one way out. The allocating routines turn a failed allocation into such a
 * fatal message, so their callers need no check of their own.
 */
#include "driver/diagnostics.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>

#include "driver/console.h"

namespace pfx {

void (*EndRunHook)(int status) = nullptr;

// The hook runs first and may leave by throwing, in which case the process goes on.
void EndRun(int status) {
  if (EndRunHook != nullptr) {
    EndRunHook(status);
  }
  std::exit(status);
}

namespace {

// The error routines take their buffer from the plain allocator: going
// through MallocOrDie would call ErrorAndDie again when memory is out.
std::unique_ptr<char[]> ErrorBufferOrDie() {
  // The nothrow form gives null when memory is out, where the plain one would throw past the check
  // below.
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[kWorkBufferSize]);
  if (!buffer) {
    WriteConsole(stderr, "Out of memory in error function.\n");
    EndRun(kFatalStatus);
  }
  return buffer;
}

// vsnprintf returns the length the whole text would have, not what it stored: for 1500 the view is
// cut to the 999 characters in the buffer.
std::string_view Formatted(const char* buffer, int length) {
  return {buffer,
          std::min(static_cast<std::size_t>(length), kWorkBufferSize - 1)};
}

// Formats into `buffer`, a work buffer; on a formatting error writes
// `problem` and ends the run.
std::string_view FormatOrDie(char* buffer, const char* problem,
                             const char* format, std::va_list args) {
  const int length = std::vsnprintf(buffer, kWorkBufferSize, format, args);
  if (length < 0) {
    WriteConsole(stderr, problem);
    EndRun(kFatalStatus);
  }
  return Formatted(buffer, length);
}

}  // namespace

void ErrorAndDie(const char* format, ...) {
  std::unique_ptr<char[]> buffer = ErrorBufferOrDie();
  std::va_list args;
  va_start(args, format);
  const std::string_view text =
      FormatOrDie(buffer.get(), "ErrorAndDie problem.\n", format, args);
  va_end(args);
  WriteConsole(stderr, text);
  // std::exit does not destroy local objects, so the buffer is released by hand before the run
  // ends.
  buffer.reset();
  EndRun(kFatalStatus);
}

void ErrorAndContinue(const char* format, ...) {
  std::unique_ptr<char[]> buffer = ErrorBufferOrDie();
  std::va_list args;
  va_start(args, format);
  const std::string_view text =
      FormatOrDie(buffer.get(), "ErrorAndContinue problem.\n", format, args);
  va_end(args);
  WriteConsole(stderr, text);
  // Looks at the text as cut: a line feed lost beyond the buffer's end is made up for here.
  if (text.find('\n') == std::string_view::npos) {
    WriteConsole(stderr, "\n");
  }
}

std::string SprintDup(const char* format, ...) {
  std::vector<char> buffer = MallocOrDie(kWorkBufferSize);
  std::va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  if (length < 0) {
    ErrorAndDie("SprintDup problem.\n");
  }
  return StrDupOrDie(Formatted(buffer.data(), length));
}

std::vector<char> MallocOrDie(std::size_t size) {
  try {
    // The vector sets its `size` elements to zero. A failure of either kind caught below falls
    // through to the fatal message.
    return std::vector<char>(size);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  ErrorAndDie("Out of memory.\n");
}

std::string StrDupOrDie(std::string_view text) {
  try {
    return std::string(text);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  ErrorAndDie("Out of memory.\n");
}

}  // namespace pfx
