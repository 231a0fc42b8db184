#include "diagnostics/diagnostics.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <new>

#include "diagnostics/format.h"
#include "platform/console.h"
#include "platform/platform.h"

namespace pfx {

void (*EndRunHook)(int status) = nullptr;

void EndRun(int status) {
  if (EndRunHook != nullptr) {
    EndRunHook(status);
  }
  ExitProcess(status);
}

namespace {

// The error routines take their buffer from the plain allocator: going
// through MallocOrDie would call ErrorAndDie again when memory is out.
OwnedText ErrorBufferOrDie() {
  OwnedText buffer(new (std::nothrow) char[kWorkBufferSize]);
  if (!buffer) {
    WriteConsole(kStandardError, "Out of memory in error function.\n");
    EndRun(kFatalStatus);
  }
  return buffer;
}

// Formats into `buffer`, a work buffer; on a formatting error writes
// `problem` and ends the run.
std::string_view FormatOrDie(char* buffer, const char* problem,
                             const char* format, std::va_list args) {
  const int length = FormatText(buffer, kWorkBufferSize, format, args);
  if (length < 0) {
    WriteConsole(kStandardError, problem);
    EndRun(kFatalStatus);
  }
  return {buffer, std::strlen(buffer)};
}

}  // namespace

void ErrorAndDie(const char* format, ...) {
  OwnedText buffer = ErrorBufferOrDie();
  std::va_list args;
  va_start(args, format);
  const std::string_view text =
      FormatOrDie(buffer.get(), "ErrorAndDie problem.\n", format, args);
  va_end(args);
  WriteConsole(kStandardError, text);
  buffer.reset();
  EndRun(kFatalStatus);
}

void ErrorAndContinue(const char* format, ...) {
  OwnedText buffer = ErrorBufferOrDie();
  std::va_list args;
  va_start(args, format);
  const std::string_view text =
      FormatOrDie(buffer.get(), "ErrorAndContinue problem.\n", format, args);
  va_end(args);
  WriteConsole(kStandardError, text);
  if (text.find('\n') == std::string_view::npos) {
    WriteConsole(kStandardError, "\n");
  }
}

OwnedText SprintDup(const char* format, ...) {
  OwnedText buffer = MallocOrDie(kWorkBufferSize);
  std::va_list args;
  va_start(args, format);
  const int length = FormatText(buffer.get(), kWorkBufferSize, format, args);
  va_end(args);
  if (length < 0) {
    ErrorAndDie("SprintDup problem.\n");
  }
  return StrDupOrDie(buffer.get());
}

OwnedText MallocOrDie(std::size_t size) {
  // No allocator can give more than half the address space; asking would
  // only make some of them complain before they return null.
  OwnedText block(size > static_cast<std::size_t>(PTRDIFF_MAX)
                      ? nullptr
                      : new (std::nothrow) char[size == 0 ? 1 : size]);
  if (!block) {
    ErrorAndDie("Out of memory.\n");
  }
  std::memset(block.get(), 0, size);
  return block;
}

OwnedText StrDupOrDie(std::string_view text) {
  OwnedText copy = MallocOrDie(text.size() + 1);
  std::memcpy(copy.get(), text.data(), text.size());
  return copy;
}

}  // namespace pfx
