// An input that reads a string held in memory.
#pragma once

#include <string>

#include "input/line_reader.h"

namespace pfx_test {

// `text` must outlive the input.
inline pfx::InputFile InputFromString(const std::string& text) {
  return pfx::InputFromText(text.data(), text.size());
}

}  // namespace pfx_test
