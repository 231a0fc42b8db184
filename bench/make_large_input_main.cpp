// Writes a large valid PREFIXES.TXT to standard output, for timing the whole
// program against other tools: make_large_input [megabytes]
#include <cstdio>
#include <cstdlib>

#include "make_large_input.h"

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 32;
  const auto text = pfx_bench::MakeLargeInput(
      static_cast<std::size_t>(megabytes) * 1024 * 1024);
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                 std::fflush(stdout) == 0
             ? 0
             : 1;
}
