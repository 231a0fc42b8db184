/*
 * Collects text in the caller's block and hands it on when the block is full or FlushText is
 * called. Deliver alone picks the target and records a failure, which then makes every later call
 * return false until the output is set up again.
 */
#include "output/text_output.h"

#include <cstring>

namespace pfx {

namespace {

// A sink, when set, wins over the handle.
bool Deliver(TextOutput& output, const char* bytes, std::size_t count) {
  const bool ok = output.sink != nullptr
                      ? output.sink(output.context, bytes, count)
                      : WriteAll(output.handle, bytes, count);
  output.failed = output.failed || !ok;
  return !output.failed;
}

void EmptyOutput(TextOutput& output, Block buffer) {
  output.handle = kNoHandle;
  output.sink = nullptr;
  output.context = nullptr;
  output.buffer = buffer;
  output.used = 0;
  output.failed = false;
}

}  // namespace

void OutputToHandle(TextOutput& output, Handle handle, Block buffer) {
  EmptyOutput(output, buffer);
  output.handle = handle;
}

void OutputToSink(TextOutput& output, ByteSink sink, void* context,
                  Block buffer) {
  EmptyOutput(output, buffer);
  output.sink = sink;
  output.context = context;
}

bool PutText(TextOutput& output, const char* text, std::size_t size) {
  while (size > 0 && !output.failed) {
    // Flushes only when more bytes are waiting, so a text that exactly fills the buffer stays
    // there. With 12 bytes free, 30 bytes go in as 12, then 18 after the flush.
    if (output.used == output.buffer.size && !FlushText(output)) {
      break;
    }
    const std::size_t room = output.buffer.size - output.used;
    const std::size_t part = size < room ? size : room;
    std::memcpy(output.buffer.bytes + output.used, text, part);
    output.used += part;
    text += part;
    size -= part;
  }
  return !output.failed;
}

bool PutLineByParts(TextOutput& output, const char* text, std::size_t size) {
  return PutText(output, text, size) && PutText(output, "\r\n", 2);
}

bool WriteLine(TextOutput& output, const char* text) {
  return PutLine(output, text, std::strlen(text));
}

bool FlushText(TextOutput& output) {
  if (output.used > 0 && !output.failed) {
    Deliver(output, output.buffer.bytes, output.used);
  }
  // Emptied after a failure too: those bytes are dropped, not retried.
  output.used = 0;
  return !output.failed;
}

}  // namespace pfx
