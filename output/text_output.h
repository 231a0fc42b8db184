// The output file as the writer sees it: text collected in a small buffer
// and handed on in blocks, to a file or, in tests, to any sink.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace pfx {

// Takes finished bytes; false when they could not be written.
typedef bool (*ByteSink)(void* context, const char* bytes, std::size_t count);

const std::size_t kOutputBufferSize = 512;

struct TextOutput {
  Handle handle;  // where the bytes go, unless `sink` is set
  ByteSink sink;
  void* context;  // handed to `sink`
  char buffer[kOutputBufferSize];
  std::size_t used;
  bool failed;  // a write failed: the output is incomplete
};

// Makes `output` an output that writes to the open file `handle`. Made in
// place: an output is too large to be handed about on a DOS stack.
void OutputToHandle(TextOutput& output, Handle handle);

// Makes `output` an output that hands its bytes to `sink` with `context`.
void OutputToSink(TextOutput& output, ByteSink sink, void* context);

// Adds the `size` bytes at `text` to the output. False once any write has
// failed.
bool PutText(TextOutput& output, const char* text, std::size_t size);

// Adds the terminated `text` and a CR LF line end. False once any write
// has failed.
bool WriteLine(TextOutput& output, const char* text);

// Writes out what the buffer holds. False once any write has failed.
bool FlushText(TextOutput& output);

}  // namespace pfx
