// The two files' names on a file system that tells case apart, as a DOS
// disk copied to Linux gives them.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "blackbox_common.h"
#include "byte_compare.h"
#include "program_runner.h"

namespace fs = std::filesystem;

namespace {

using namespace pfx_test;

// Each case builds a directory, runs the program once and checks exit status, both streams, the
// new file and the full listing.
TEST(Names, UpperCaseNamesMatchTheirCaseVariants) {
  // Where case is ignored, PREFIXES.TXT and prefixes.txt would be one file, and the second write
  // would overwrite the first.
  SKIP_UNLESS_LINUX_PROGRAM(
      "Windows matches names without regard to case itself");
  struct Case {
    const char* name;
    std::vector<std::string> inputs;  // files holding the typical input
    std::vector<std::string> others;  // files holding other input
    const char* old_config;           // existing output name, or nullptr
    std::string out;
    const char* written;  // the file that holds the new configuration
    std::vector<std::string> listing;
  };
  // In the last case 'P' (0x50) sorts before 'p' (0x70), so Prefixes.txt is the one expected to be
  // read.
  const Case cases[] = {
      {"lower-case input and output",
       {"prefixes.txt"},
       {},
       "callscrn.cfg",
       kQuestion + kDone,
       "callscrn.cfg",
       {"callscrn.cfg", "prefixes.txt"}},
      {"new output gets the upper-case name",
       {"Prefixes.Txt"},
       {},
       nullptr,
       kDone,
       "CALLSCRN.CFG",
       {"CALLSCRN.CFG", "Prefixes.Txt"}},
      {"the exact name wins",
       {"PREFIXES.TXT"},
       {"prefixes.txt"},
       nullptr,
       kDone,
       "CALLSCRN.CFG",
       {"CALLSCRN.CFG", "PREFIXES.TXT", "prefixes.txt"}},
      {"otherwise the first in byte order",
       {"Prefixes.txt"},
       {"prefixes.TXT"},
       nullptr,
       kDone,
       "CALLSCRN.CFG",
       {"CALLSCRN.CFG", "Prefixes.txt", "prefixes.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    for (const std::string& name : c.inputs) {
      WriteFile(dir.path / name, kTypicalInput);
    }
    for (const std::string& name : c.others) {
      // Differs from the typical input, so that reading this file by mistake shows in the checks
      // below.
      WriteFile(dir.path / name, "THISCOD 999\r\nBADNUM 1-2\r\n");
    }
    if (c.old_config != nullptr) {
      WriteFile(dir.path / c.old_config, kOldConfig);
    }
    // Every case gets the answer, but only the one with an old configuration expects the question
    // in its output.
    const auto run = RunProgram(dir.path, {.input = "y\n"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(SameBytes(c.out, run.out));
    EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning, run.err));
    // A missing file becomes an empty string, which fails the comparison.
    EXPECT_TRUE(
        SameBytes(Fixture("typical.CFG"),
                  MaskTimeStamp(ReadFile(dir.path / c.written).value_or(""))));
    // The exact listing also catches a second configuration written beside callscrn.cfg under the
    // upper-case name.
    EXPECT_EQ(ListDir(dir.path), c.listing);
  }
}

}  // namespace
