// The console as the Sysop meets it: streams that fail or are closed, a
// signal at the question, an answer typed at a terminal.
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

TEST(Console, FailingStandardOutput) {
  SKIP_UNLESS_LINUX_PROGRAM(
      "pipes, /dev/full and closed descriptors are Linux's");
  const std::string not_shown =
      "Aborting translation: the overwrite question could not be shown.\r\n";
  struct Case {
    const char* name;
    Output output;
    bool old_config;
    int status;
    std::string err_after_warning;
    bool replaced;
  };
  // Once the file is in place the run has succeeded, whatever happens to
  // the success line; a question that could not be shown gets no answer.
  const Case cases[] = {
      {"success line to a gone reader", Output::kClosedPipe, false, 0, "",
       true},
      {"success line to a full device", Output::kFullDevice, false, 0, "",
       true},
      {"success line to no output", Output::kClosed, false, 0, "", true},
      {"question to a gone reader", Output::kClosedPipe, true, 1, not_shown,
       false},
      {"question to a full device", Output::kFullDevice, true, 1, not_shown,
       false},
      {"question to no output", Output::kClosed, true, 1, not_shown, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OldConfigDir setup;
    const fs::path config = setup.dir.path / "CALLSCRN.CFG";
    if (!c.old_config) {
      fs::remove(config);
    }
    const auto run =
        RunProgram(setup.dir.path, {.input = "y\n", .output = c.output});
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(
        SameBytes(kBanner + kTypicalWarning + c.err_after_warning, run.err));
    const std::string written = ReadFile(config).value_or("(none)");
    if (c.replaced) {
      EXPECT_TRUE(SameBytes(Fixture("typical.CFG"), MaskTimeStamp(written)));
    } else {
      EXPECT_TRUE(SameBytes(kOldConfig, written));
    }
    EXPECT_EQ(ListDir(setup.dir.path), kBothFiles);
  }
}

// No standard input at all is no "no": the answer could not be read.
TEST(Console, ClosedStandardInputAtTheQuestion) {
  SKIP_UNLESS_LINUX_PROGRAM("closed descriptors are Linux's");
  OldConfigDir setup;
  const auto run = RunProgram(setup.dir.path, {.closed_input = true});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(SameBytes(kQuestion, run.out));
  EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning +
                            "Aborting translation: the answer could not be "
                            "read.\r\n",
                        run.err));
  EXPECT_TRUE(SameBytes(
      kOldConfig, ReadFile(setup.dir.path / "CALLSCRN.CFG").value_or("")));
  EXPECT_EQ(ListDir(setup.dir.path), kBothFiles);
}

// A Ctrl-C, a hang-up or a termination at the question ends the run at
// once with 128 + N; nothing is written and nothing is left.
TEST(Console, InterruptAtTheQuestion) {
  if (UnderDos()) {
    SKIP_NOT_FOR_THIS_SYSTEM(
        "DOSBox's own DOS never raises a Ctrl-C; the DOS tests "
        "play one (ctrl_c_and_disk_errors.sh)");
  }
  std::vector<int> signals = {SIGINT};
  if (TestsALinuxProgram()) {
    signals.insert(signals.end(), {SIGHUP, SIGTERM});
  }
  for (const int signal_number : signals) {
    SCOPED_TRACE(signal_number);
    OldConfigDir setup;
    const auto run =
        RunProgram(setup.dir.path, {.signal_at_question = signal_number});
    EXPECT_EQ(run.status, 128 + signal_number);
    EXPECT_TRUE(SameBytes(kQuestion, run.out));
    EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning, run.err));
    EXPECT_TRUE(SameBytes(
        kOldConfig,
        ReadFile(setup.dir.path / "CALLSCRN.CFG").value_or("(none)")));
    EXPECT_EQ(ListDir(setup.dir.path), kBothFiles);
  }
}

// The answer typed at a terminal ends at Enter; a Ctrl-C typed there is the
// terminal's SIGINT.
TEST(Console, AnswerTypedAtATerminal) {
  SKIP_UNLESS_LINUX_PROGRAM(
      "a pseudo-terminal is Linux's; the DOS tests type "
      "through the BIOS (typed_answers.sh)");
  struct Case {
    const char* typed;
    std::string out;
    int status;
    bool replaced;
  };
  const Case cases[] = {
      {"y\n", kQuestion + kDone, 0, true},
      {"Yes\n", kQuestion + kDone, 0, true},
      {"n\n", kQuestion + kAborted, 0, false},
      {"\n", kQuestion + kAborted, 0, false},
      {"\x03", kQuestion, 128 + SIGINT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    OldConfigDir setup;
    const auto run = RunProgram(setup.dir.path, {.typed = c.typed});
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(SameBytes(c.out, run.out));
    EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning, run.err));
    const std::string config =
        ReadFile(setup.dir.path / "CALLSCRN.CFG").value_or("(none)");
    EXPECT_TRUE(c.replaced
                    ? SameBytes(Fixture("typical.CFG"), MaskTimeStamp(config))
                    : SameBytes(kOldConfig, config));
    EXPECT_EQ(ListDir(setup.dir.path), kBothFiles);
  }
}

}  // namespace
