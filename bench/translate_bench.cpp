// Times the reader and the writer on a large valid input.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "input/keyword_map.h"
#include "input/prefix_reader.h"
#include "make_large_input.h"
#include "output/config_writer.h"
#include "output/text_output.h"

namespace {

constexpr std::size_t kInputBytes = 32 * 1024 * 1024;

// Writes the input file on the first call only; the static keeps its path, and later calls return
// that at once.
const std::string& LargeInputPath() {
  static const std::string path = [] {
    std::string name = "/tmp/pfxshift-bench-input.txt";
    std::FILE* file = std::fopen(name.c_str(), "wb");
    const std::string text = pfx_bench::MakeLargeInput(kInputBytes);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return name;
  }();
  return path;
}

void BM_ReadPrefixFile(benchmark::State& state) {
  // Fetched before the loop, so that making the file is not timed.
  const std::string& path = LargeInputPath();
  for (auto _ : state) {
    // The keyword map is shared by all runs, so each iteration resets it rather than adding to the
    // lists of the one before.
    pfx::ResetKeywordMap();
    const int fd = open(path.c_str(), O_RDONLY);
    pfx::InputFile input = pfx::InputFromHandle(fd);
    pfx::ReadPrefixFile(input);
    close(fd);
    // Uses a result of the read, so that the compiler cannot drop the work.
    benchmark::DoNotOptimize(pfx::KeywordMap[6].count);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(kInputBytes));
}
BENCHMARK(BM_ReadPrefixFile)->Unit(benchmark::kMillisecond);

void BM_WriteConfig(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    pfx::ResetKeywordMap();
    // A size of 0 gives the keyword lines without filler, which is enough to fill the lists that
    // the writer puts out.
    const std::string text = pfx_bench::MakeLargeInput(0);
    pfx::InputFile input = pfx::InputFromText(text.data(), text.size());
    pfx::ReadPrefixFile(input);
    const int fd = open("/dev/null", O_WRONLY);
    pfx::TextOutput sink;
    pfx::OutputToHandle(sink, fd, pfx::InputBlock());
    state.ResumeTiming();
    benchmark::DoNotOptimize(pfx::WriteConfig(sink, pfx::DateTime{}));
    // The flush is timed too, and must come before the handle is closed.
    benchmark::DoNotOptimize(pfx::FlushText(sink));
    close(fd);
  }
}
BENCHMARK(BM_WriteConfig)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
