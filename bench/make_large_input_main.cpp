// Writes a large valid PREFIXES.TXT to standard output, for timing the whole
// program against other tools: make_large_input [megabytes [shape]], the
// shape one of typical, short, long, cr and near.
#include <cstdio>
#include <cstdlib>

#include "make_large_input.h"

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 32;
  pfx_bench::Filler filler = pfx_bench::Filler::kTypical;
  if (argc > 2 && !pfx_bench::FillerNamed(argv[2], filler)) {
    std::fprintf(stderr, "make_large_input: no shape %s\n", argv[2]);
    return 2;
  }
  const auto text = pfx_bench::MakeLargeInput(
      static_cast<std::size_t>(megabytes) * 1024 * 1024, filler);
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                 std::fflush(stdout) == 0
             ? 0
             : 1;
}
