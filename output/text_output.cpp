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

}  // namespace

TextOutput OutputToHandle(Handle handle) {
  TextOutput output;
  output.handle = handle;
  return output;
}

TextOutput OutputToSink(ByteSink sink, void* context) {
  TextOutput output;
  output.sink = sink;
  output.context = context;
  return output;
}

bool PutText(TextOutput& output, std::string_view text) {
  // A short text, such as a value and its line end, that fits goes
  // straight in: the calls of a copy would cost a 386 more than the copy.
  constexpr std::size_t kShort = 16;
  if (text.size() <= kShort && !output.failed &&
      output.buffer.size() - output.used >= text.size()) {
    char* to = output.buffer.data() + output.used;
    for (const char c : text) {
      *to++ = c;
    }
    output.used += text.size();
    return true;
  }
  while (!text.empty() && !output.failed) {
    if (output.used == output.buffer.size() && !FlushText(output)) {
      break;
    }
    const std::size_t room = output.buffer.size() - output.used;
    const std::size_t part = text.size() < room ? text.size() : room;
    std::memcpy(output.buffer.data() + output.used, text.data(), part);
    output.used += part;
    text.remove_prefix(part);
  }
  return !output.failed;
}

bool WriteLine(TextOutput& output, std::string_view text) {
  return PutText(output, text) && PutText(output, "\r\n");
}

bool FlushText(TextOutput& output) {
  if (output.used > 0 && !output.failed) {
    Deliver(output, output.buffer.data(), output.used);
  }
  output.used = 0;
  return !output.failed;
}

}  // namespace pfx
