// The output file as the writer sees it: text collected in a small buffer
// and handed on in blocks, to a file or, in tests, to any sink.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/platform.h"

namespace pfx {

// Takes finished bytes; false when they could not be written.
using ByteSink = bool (*)(void* context, const char* bytes, std::size_t count);

struct TextOutput {
  Handle handle = kNoHandle;  // where the bytes go, unless `sink` is set
  ByteSink sink = nullptr;
  void* context = nullptr;  // handed to `sink`
  std::array<char, 512> buffer;
  std::size_t used = 0;
  bool failed = false;  // a write failed: the output is incomplete
};

// An output that writes to the open file `handle`.
TextOutput OutputToHandle(Handle handle);

// An output that hands its bytes to `sink` with `context`.
TextOutput OutputToSink(ByteSink sink, void* context);

// Adds `text` to the output. False once any write has failed.
bool PutText(TextOutput& output, std::string_view text);

// Adds `text` and a CR LF line end. False once any write has failed.
bool WriteLine(TextOutput& output, std::string_view text);

// Writes out what the buffer holds. False once any write has failed.
bool FlushText(TextOutput& output);

}  // namespace pfx
