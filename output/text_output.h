// The output file as the writer sees it: text collected in a block of
// memory and handed on a block at a time, to a file or, in tests, to any
// sink.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/platform.h"

namespace pfx {

// Takes finished bytes; false when they could not be written.
typedef bool (*ByteSink)(void* context, const char* bytes, std::size_t count);

struct TextOutput {
  Handle handle;  // where the bytes go, unless `sink` is set
  ByteSink sink;
  void* context;  // handed to `sink`
  Block buffer;   // the bytes not yet handed on, `used` of them
  std::size_t used;
  bool failed;  // a write failed: the output is incomplete
};

// Makes `output` an output that writes to the open file `handle`, through
// `buffer`: on DOS the input's block, idle once the input is read, so that
// each write hands DOS as much as each read took from it.
void OutputToHandle(TextOutput& output, Handle handle, Block buffer);

// Makes `output` an output that hands its bytes to `sink` with `context`,
// through `buffer`.
void OutputToSink(TextOutput& output, ByteSink sink, void* context,
                  Block buffer);

// Adds the `size` bytes at `text` to the output. False once any write has
// failed.
bool PutText(TextOutput& output, const char* text, std::size_t size);

// Adds the `size` bytes at `text` and a CR LF line end. False once any
// write has failed.
bool PutLineByParts(TextOutput& output, const char* text, std::size_t size);
inline bool PutLine(TextOutput& output, const char* text, std::size_t size) {
  // A line that fits, as a value and its line end do thousands of times
  // over, goes in with one copy, where it is written: a call costs an old
  // PC as much as the copy.
  if (output.buffer.size - output.used < size + 2 || output.failed) {
    return PutLineByParts(output, text, size);
  }
  char* to = output.buffer.bytes + output.used;
  std::memcpy(to, text, size);
  to[size] = '\r';
  to[size + 1] = '\n';
  output.used += size + 2;
  return true;
}

// Adds the terminated `text` and a CR LF line end. False once any write
// has failed.
bool WriteLine(TextOutput& output, const char* text);

// Writes out what the buffer holds. False once any write has failed.
bool FlushText(TextOutput& output);

}  // namespace pfx
