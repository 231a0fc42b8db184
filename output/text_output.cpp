#include "output/text_output.h"

#include <cstring>

namespace pfx {

namespace {

bool Deliver(TextOutput& output, const char* bytes, std::size_t count) {
  const bool ok = output.sink != nullptr
                      ? output.sink(output.context, bytes, count)
                      : WriteAll(output.handle, bytes, count);
  output.failed = output.failed || !ok;
  return !output.failed;
}

void EmptyOutput(TextOutput& output) {
  output.handle = kNoHandle;
  output.sink = nullptr;
  output.context = nullptr;
  output.used = 0;
  output.failed = false;
}

}  // namespace

void OutputToHandle(TextOutput& output, Handle handle) {
  EmptyOutput(output);
  output.handle = handle;
}

void OutputToSink(TextOutput& output, ByteSink sink, void* context) {
  EmptyOutput(output);
  output.sink = sink;
  output.context = context;
}

bool PutText(TextOutput& output, const char* text, std::size_t size) {
  // A short text, such as a value and its line end, that fits goes
  // straight in: the calls of a copy would cost an old PC more than the
  // copy.
  const std::size_t kShort = 16;
  if (size <= kShort && !output.failed &&
      kOutputBufferSize - output.used >= size) {
    char* to = output.buffer + output.used;
    for (std::size_t i = 0; i < size; ++i) {
      to[i] = text[i];
    }
    output.used += size;
    return true;
  }
  while (size > 0 && !output.failed) {
    if (output.used == kOutputBufferSize && !FlushText(output)) {
      break;
    }
    const std::size_t room = kOutputBufferSize - output.used;
    const std::size_t part = size < room ? size : room;
    std::memcpy(output.buffer + output.used, text, part);
    output.used += part;
    text += part;
    size -= part;
  }
  return !output.failed;
}

bool WriteLine(TextOutput& output, const char* text) {
  return PutText(output, text, std::strlen(text)) && PutText(output, "\r\n", 2);
}

bool FlushText(TextOutput& output) {
  if (output.used > 0 && !output.failed) {
    Deliver(output, output.buffer, output.used);
  }
  output.used = 0;
  return !output.failed;
}

}  // namespace pfx
