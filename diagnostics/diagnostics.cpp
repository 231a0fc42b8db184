#include "diagnostics/diagnostics.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "diagnostics/console.h"
#include "diagnostics/format.h"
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
char* ErrorBufferOrDie() {
  char* buffer = static_cast<char*>(std::malloc(kWorkBufferSize));
  if (buffer == nullptr) {
    WriteConsole(kStandardError, "Out of memory in error function.\n");
    EndRun(kFatalStatus);
  }
  return buffer;
}

// Formats into `buffer`, a work buffer; on a formatting error writes
// `problem` and ends the run.
void FormatOrDie(char* buffer, const char* problem, const char* format,
                 std::va_list args) {
  if (FormatText(buffer, kWorkBufferSize, format, args) < 0) {
    WriteConsole(kStandardError, problem);
    EndRun(kFatalStatus);
  }
}

}  // namespace

void ErrorAndDie(const char* format, ...) {
  char* buffer = ErrorBufferOrDie();
  std::va_list args;
  va_start(args, format);
  FormatOrDie(buffer, "ErrorAndDie problem.\n", format, args);
  va_end(args);
  WriteConsole(kStandardError, buffer);
  FreeText(buffer);
  EndRun(kFatalStatus);
}

void ErrorAndContinue(const char* format, ...) {
  char* buffer = ErrorBufferOrDie();
  std::va_list args;
  va_start(args, format);
  FormatOrDie(buffer, "ErrorAndContinue problem.\n", format, args);
  va_end(args);
  WriteConsole(kStandardError, buffer);
  if (std::strchr(buffer, '\n') == nullptr) {
    WriteConsole(kStandardError, "\n");
  }
  FreeText(buffer);
}

char* SprintDup(const char* format, ...) {
  char* buffer = MallocOrDie(kWorkBufferSize);
  std::va_list args;
  va_start(args, format);
  const int length = FormatText(buffer, kWorkBufferSize, format, args);
  va_end(args);
  if (length < 0) {
    ErrorAndDie("SprintDup problem.\n");
  }
  char* copy = StrDupOrDie(buffer);
  FreeText(buffer);
  return copy;
}

char* MallocOrDie(std::size_t size) {
  // No allocator can give more than half the address space; asking would
  // only make some of them complain before they return null.
  char* block = nullptr;
  if (size <= static_cast<std::size_t>(-1) / 2) {
    block = static_cast<char*>(std::malloc(size == 0 ? 1 : size));
  }
  if (block == nullptr) {
    ErrorAndDie("Out of memory.\n");
  }
  std::memset(block, 0, size);
  return block;
}

char* StrDupOrDie(const char* text) {
  const std::size_t size = std::strlen(text) + 1;
  char* copy = MallocOrDie(size);
  std::memcpy(copy, text, size);
  return copy;
}

void FreeText(char* text) {
  std::free(text);
}

}  // namespace pfx
