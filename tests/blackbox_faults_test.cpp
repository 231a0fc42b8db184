// Faults of the file system, the input and signals, provoked for real: the
// old CALLSCRN.CFG must stay byte for byte as it was, no temporary file may
// be left, and the run must say so and end with status 1.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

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

TEST(Faults, FileSizeLimit) {
  SKIP_UNDER_EMULATOR("file-size limits are Linux's");
  OldConfigDir setup;
  const auto run =
      RunProgram(setup.dir.path, {.input = "y\n", .file_size_limit = 2000});
  ExpectWriteFailed(run, setup.dir.path);

  // Without an old file, none is created.
  fs::remove(setup.dir.path / "CALLSCRN.CFG");
  const auto fresh =
      RunProgram(setup.dir.path, {.input = "", .file_size_limit = 2000});
  EXPECT_TRUE(SameBytes("", fresh.out));
  EXPECT_EQ(fresh.status, 1);
  EXPECT_EQ(ListDir(setup.dir.path), std::vector<std::string>{"PREFIXES.TXT"});
}

// Root may write into any directory, so there the directory is made
// immutable instead, which stops root as well.
struct UnwritableDirectory {
  fs::path path;
  bool immutable = false;
  explicit UnwritableDirectory(const fs::path& dir) : path(dir) {
    if (geteuid() != 0) {
      fs::permissions(path, fs::perms::owner_read | fs::perms::owner_exec);
      return;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags |= FS_IMMUTABLE_FL;
      immutable = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (fd >= 0) {
      close(fd);
    }
  }
  bool Works() const { return geteuid() != 0 || immutable; }
  ~UnwritableDirectory() {
    if (immutable) {
      const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
      int flags = 0;
      if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags &= ~FS_IMMUTABLE_FL;
        ioctl(fd, FS_IOC_SETFLAGS, &flags);
      }
      close(fd);
    }
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
  }
};

TEST(Faults, DirectoryThatCannotBeWritten) {
  SKIP_UNDER_EMULATOR("Unix permissions and flags are Linux's");
  OldConfigDir setup;
  RunResult run;
  {
    UnwritableDirectory locked(setup.dir.path);
    if (!locked.Works()) {
      GTEST_SKIP() << "running as root on a file system without the "
                      "immutable flag";
    }
    run = RunProgram(setup.dir.path, {.input = "y\n"});
  }
  ExpectWriteFailed(run, setup.dir.path);
}

TEST(Faults, FullDisk) {
  SKIP_UNDER_EMULATOR("mounting a small file system is Linux's");
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to mount a small file system";
  }
  ScratchDir outer;
  const fs::path disk = outer.path / "disk";
  fs::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a tmpfs here";
  }
  WriteFile(disk / "PREFIXES.TXT", kTypicalInput);
  WriteFile(disk / "CALLSCRN.CFG", kOldConfig);
  {  // Fill the disk to its last byte.
    const int fd = open((disk / "FILLER").c_str(), O_WRONLY | O_CREAT, 0600);
    const std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    while (write(fd, "x", 1) > 0) {
    }
    close(fd);
  }
  const auto run = RunProgram(disk, {.input = "y\n"});
  ExpectWriteFailed(run, disk, {"CALLSCRN.CFG", "FILLER", "PREFIXES.TXT"});
  umount2(disk.c_str(), MNT_DETACH);
}

TEST(Faults, DirectoryInPlaceOfTheOutput) {
  ScratchDir dir;
  WriteFile(dir.path / "PREFIXES.TXT", kTypicalInput);
  fs::create_directory(dir.path / "CALLSCRN.CFG");
  const auto run = RunProgram(dir.path, {.input = "y\n"});
  EXPECT_TRUE(SameBytes(kQuestion, run.out));
  EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning + kWriteFailed, run.err));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(fs::is_directory(dir.path / "CALLSCRN.CFG"));
  EXPECT_TRUE(fs::is_empty(dir.path / "CALLSCRN.CFG"));
  EXPECT_EQ(ListDir(dir.path), kBothFiles);
}

// No system opens a directory as the input: the same message everywhere.
TEST(Faults, DirectoryInPlaceOfTheInput) {
  ScratchDir dir;
  fs::create_directory(dir.path / "PREFIXES.TXT");
  WriteFile(dir.path / "CALLSCRN.CFG", kOldConfig);
  const auto run = RunProgram(dir.path, {.input = "y\n"});
  EXPECT_TRUE(SameBytes("", run.out)) << "no question";
  EXPECT_TRUE(
      SameBytes(kBanner + "Open failed on file: PREFIXES.TXT", run.err));
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(
      SameBytes(kOldConfig, ReadFile(dir.path / "CALLSCRN.CFG").value_or("")));
}

TEST(Faults, InterruptWhileWriting) {
  SKIP_UNDER_EMULATOR("the interrupt is delivered through a Linux preload");
  for (const int signal_number : {SIGINT, SIGHUP, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    OldConfigDir setup;
    const auto run = RunProgram(setup.dir.path,
                                {.input = "y\n", .interrupt = signal_number});
    EXPECT_EQ(run.status, 128 + signal_number);
    // While it was written, the new file had an 8.3 name beside the old.
    EXPECT_EQ(run.held_listing,
              (std::vector<std::string>{"CALLSCRN.CFG", "CALLSCRN.T00",
                                        "PREFIXES.TXT"}));
    EXPECT_TRUE(SameBytes(kQuestion, run.out)) << "no success line";
    EXPECT_TRUE(SameBytes(
        kOldConfig,
        ReadFile(setup.dir.path / "CALLSCRN.CFG").value_or("(none)")));
    EXPECT_EQ(ListDir(setup.dir.path), kBothFiles);
  }
}

TEST(Console, FailingStandardOutput) {
  SKIP_UNDER_EMULATOR("pipes, /dev/full and closed descriptors are Linux's");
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
  SKIP_UNDER_EMULATOR("closed descriptors are Linux's");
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
    GTEST_SKIP() << "DOSBox's own DOS never raises a Ctrl-C; the DOS tests "
                    "play one (ctrl_c_and_disk_errors.sh)";
  }
  std::vector<int> signals = {SIGINT};
  if (!UnderEmulator()) {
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
  SKIP_UNDER_EMULATOR(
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

TEST(Names, UpperCaseNamesMatchTheirCaseVariants) {
  SKIP_UNDER_EMULATOR("Windows matches names without regard to case itself");
  struct Case {
    const char* name;
    std::vector<std::string> inputs;  // files holding the typical input
    std::vector<std::string> others;  // files holding other input
    const char* old_config;           // existing output name, or nullptr
    std::string out;
    const char* written;  // the file that holds the new configuration
    std::vector<std::string> listing;
  };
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
      WriteFile(dir.path / name, "THISCOD 999\r\nBADNUM 1-2\r\n");
    }
    if (c.old_config != nullptr) {
      WriteFile(dir.path / c.old_config, kOldConfig);
    }
    const auto run = RunProgram(dir.path, {.input = "y\n"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(SameBytes(c.out, run.out));
    EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning, run.err));
    EXPECT_TRUE(
        SameBytes(Fixture("typical.CFG"),
                  MaskTimeStamp(ReadFile(dir.path / c.written).value_or(""))));
    EXPECT_EQ(ListDir(dir.path), c.listing);
  }
}

}  // namespace
