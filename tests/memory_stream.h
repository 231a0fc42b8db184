// An output that collects what is written into memory.
#pragma once

#include <string>

#include "output/text_output.h"

namespace pfx_test {

inline bool AppendTo(void* context, const char* bytes, std::size_t count) {
  static_cast<std::string*>(context)->append(bytes, count);
  return true;
}

// Must stay where it was made: `file` points at `bytes`.
struct MemoryStream {
  MemoryStream() {
    pfx::OutputToSink(file, AppendTo, &bytes, {buffer, sizeof buffer});
  }
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;
  std::string bytes;
  char buffer[512];
  pfx::TextOutput file;
};

// Flushes the output and returns everything written to it.
inline std::string CloseAndTake(MemoryStream& stream) {
  pfx::FlushText(stream.file);
  return stream.bytes;
}

}  // namespace pfx_test
