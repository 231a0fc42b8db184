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
  SKIP_UNLESS_LINUX_PROGRAM("file-size limits are Linux's");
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
  SKIP_UNLESS_LINUX_PROGRAM("Unix permissions and flags are Linux's");
  OldConfigDir setup;
  RunResult run;
  {
    UnwritableDirectory locked(setup.dir.path);
    if (!locked.Works()) {
      SKIP_CANNOT_RUN_HERE(
          "running as root on a file system without the "
          "immutable flag");
    }
    run = RunProgram(setup.dir.path, {.input = "y\n"});
  }
  ExpectWriteFailed(run, setup.dir.path);
}

TEST(Faults, FullDisk) {
  SKIP_UNLESS_LINUX_PROGRAM("mounting a small file system is Linux's");
  if (geteuid() != 0) {
    SKIP_CANNOT_RUN_HERE("needs root to mount a small file system");
  }
  ScratchDir outer;
  const fs::path disk = outer.path / "disk";
  fs::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    SKIP_CANNOT_RUN_HERE("cannot mount a tmpfs here");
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

// A Ctrl-C, a hang-up, a termination, and any other signal that another
// process may send, the faults' too, end the run as SIGTERM does: the
// temporary file removed and the old file kept.
TEST(Faults, InterruptWhileWriting) {
  SKIP_UNLESS_LINUX_PROGRAM(
      "the interrupt is delivered through a Linux preload");
  for (const int signal_number : {SIGINT, SIGHUP, SIGTERM, SIGABRT, SIGSEGV,
                                  SIGBUS, SIGFPE, SIGILL, SIGTRAP}) {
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

// A second signal while the first one's handler removes the temporary
// file waits, even one whose default would end the run at once: the file
// is removed once, and the run ends by the first.
TEST(Faults, ASecondSignalDuringTheCleanupWaits) {
  SKIP_UNLESS_LINUX_PROGRAM(
      "the signals are delivered through a Linux preload");
  OldConfigDir setup;
  const auto run =
      RunProgram(setup.dir.path, {.input = "y\n",
                                  .interrupt = SIGTERM,
                                  .hook_at = "unlink",
                                  .hook_action = "kill -ABRT $PPID"});
  EXPECT_EQ(run.status, 128 + SIGTERM);
  EXPECT_EQ(run.hook_calls, 1);
  EXPECT_TRUE(SameBytes(
      kOldConfig, ReadFile(setup.dir.path / "CALLSCRN.CFG").value_or("")));
  EXPECT_EQ(ListDir(setup.dir.path), kBothFiles);
}

// In a directory where names can be made but never removed or renamed,
// the run cannot put its file in place nor take it away again: it says
// which file it leaves.
TEST(Faults, AFileThatCannotBeRemovedIsNamed) {
  SKIP_UNLESS_LINUX_PROGRAM("append-only directories are Linux's");
  if (geteuid() != 0) {
    SKIP_CANNOT_RUN_HERE("needs root, to make a directory append-only");
  }
  OldConfigDir setup;
  const int fd = open(setup.dir.path.c_str(), O_RDONLY | O_DIRECTORY);
  int flags = 0;
  ASSERT_EQ(ioctl(fd, FS_IOC_GETFLAGS, &flags), 0);
  flags |= FS_APPEND_FL;
  if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0) {
    close(fd);
    SKIP_CANNOT_RUN_HERE("the file system has no append-only flag");
  }
  const auto run = RunProgram(setup.dir.path, {.input = "y\n"});
  flags &= ~FS_APPEND_FL;
  ioctl(fd, FS_IOC_SETFLAGS, &flags);
  close(fd);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(SameBytes(kQuestion, run.out));
  EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning + kTemporaryLeft, run.err));
  EXPECT_TRUE(SameBytes(
      kOldConfig, ReadFile(setup.dir.path / "CALLSCRN.CFG").value_or("")));
  EXPECT_EQ(ListDir(setup.dir.path),
            (std::vector<std::string>{"CALLSCRN.CFG", "CALLSCRN.T00",
                                      "PREFIXES.TXT"}));
}

}  // namespace
