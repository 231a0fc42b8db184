// Feeds the same bytes through the fast reader (ReadPrefixFile) and the
// plain one it must equal (ReadPrefixFileByPieces), and stops at the first
// difference in stored values, warnings, line count or the end of the run.
// The fast reader reads them from memory with every build of its skip
// that this processor runs, with and without the keyword lines' path, and
// from a file through a small input block,
// so that pieces run across refills.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "input/keyword_map.h"
#include "input/piece_skip.h"
#include "input/prefix_reader.h"

namespace {

// Thrown in place of ending the process: a fatal input ends one case. The
// fuzz build compiles the library with exceptions, so that the frames the
// throw leaves are unwound and their cleanups run.
struct RunEnded {
  int status;
};

void ThrowRunEnded(int status) {
  throw RunEnded{status};
}

struct Outcome {
  std::vector<std::vector<std::string>> values;
  long long lines = 0;
  int status = -1;  // -1: the reading came to its end
  std::string warnings;
};

// Standard error goes to a memory file while a reader runs.
int WarningsFile() {
  static const int fd = memfd_create("warnings", 0);
  return fd;
}

// A memory file holding `bytes`, read from its start.
int InputFile(std::string_view bytes) {
  static const int fd = memfd_create("input", 0);
  if (fd < 0 || ftruncate(fd, 0) != 0 ||
      pwrite(fd, bytes.data(), bytes.size(), 0) !=
          static_cast<ssize_t>(bytes.size()) ||
      lseek(fd, 0, SEEK_SET) != 0) {
    std::abort();
  }
  return fd;
}

// Reads `bytes` with `reader`: from memory, or from a file through a block
// of `block_size` bytes when that is not 0.
template <typename Reader>
Outcome Read(Reader reader, std::string_view bytes,
             std::size_t block_size = 0) {
  Outcome outcome;
  const int memory = WarningsFile();
  if (memory < 0 || ftruncate(memory, 0) != 0 ||
      lseek(memory, 0, SEEK_SET) != 0) {
    std::abort();
  }
  const int saved = dup(2);
  dup2(memory, 2);
  pfx::ResetKeywordMap();
  std::vector<char> block(block_size);
  pfx::InputFile input =
      block_size == 0
          ? pfx::InputFromText(bytes.data(), bytes.size())
          : pfx::InputFromHandle(InputFile(bytes),
                                 pfx::Block{block.data(), block.size()});
  try {
    reader(input);
  } catch (const RunEnded& ended) {
    outcome.status = ended.status;
  }
  dup2(saved, 2);
  close(saved);
  const off_t size = lseek(memory, 0, SEEK_CUR);
  outcome.warnings.resize(static_cast<std::size_t>(size));
  if (size > 0 && pread(memory, outcome.warnings.data(),
                        outcome.warnings.size(), 0) != size) {
    std::abort();
  }
  outcome.lines = pfx::LineCount;
  for (const pfx::KeywordEntry& entry : pfx::KeywordMap) {
    // A list's lines, and its count.
    outcome.values.push_back(
        {std::string(entry.lines, entry.size), std::to_string(entry.count)});
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  pfx::EndRunHook = ThrowRunEnded;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const Outcome plain = Read(pfx::ReadPrefixFileByPieces, bytes);
  std::vector<Outcome> fast;
  std::size_t count = 0;
  const pfx::SkipFunction* skips = pfx::SkipFunctions(&count);
  for (const pfx::SkipFunction skip : std::vector(skips, skips + count)) {
    for (const bool keyword_lines : {true, false}) {
      const auto reader = [skip, keyword_lines](pfx::InputFile& input) {
        pfx::ReadPrefixFile(input, skip, keyword_lines);
      };
      fast.push_back(Read(reader, bytes));
      // Blocks from 128 bytes, the smallest that holds two 64-byte steps.
      fast.push_back(Read(reader, bytes, 128 + size % 1024));
    }
  }
  for (const Outcome& outcome : fast) {
    if (outcome.values != plain.values || outcome.lines != plain.lines ||
        outcome.status != plain.status || outcome.warnings != plain.warnings) {
      std::abort();
    }
  }
  return 0;
}
