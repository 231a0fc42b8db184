// Replacing CALLSCRN.CFG: only the Sysop's own regular file, reached by a
// link that the system would follow, is ever replaced, with its owner and
// permission bits, and never one that the Sysop was not asked about.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "blackbox_common.h"
#include "byte_compare.h"
#include "program_runner.h"

namespace fs = std::filesystem;

namespace {

using namespace pfx_test;

TEST(Replace, LeavesNothingButTheNewFile) {
  OldConfigDir setup;
  const auto run = RunProgram(setup.dir.path, {.input = "y\n"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(kQuestion + kDone, run.out));
  EXPECT_TRUE(SameBytes(
      Fixture("typical.CFG"),
      MaskTimeStamp(ReadFile(setup.dir.path / "CALLSCRN.CFG").value_or(""))));
  EXPECT_EQ(ListDir(setup.dir.path), kBothFiles);
}

TEST(Replace, KeepsPermissionBits) {
  SKIP_UNDER_EMULATOR("Unix permission bits are Linux's");
  OldConfigDir setup;
  const fs::path config = setup.dir.path / "CALLSCRN.CFG";
  const auto bits = fs::perms::owner_read | fs::perms::owner_write |
                    fs::perms::group_read;  // 0640
  fs::permissions(config, bits);
  EXPECT_EQ(RunProgram(setup.dir.path, {.input = "y\n"}).status, 0);
  EXPECT_EQ(fs::status(config).permissions(), bits);
}

// A file that the running user may not write is refused on every system,
// rather than replaced: on Linux by its permission bits, for every user
// but root, who may write any file; on Windows by its read-only mark, as
// on DOS (where a FAT image shows it: tests/dos/faults.sh).
TEST(Replace, FileTheUserMayNotWriteIsRefused) {
  if (UnderDos()) {
    GTEST_SKIP() << "DOSBox ignores the host's permission bits; DOS's "
                    "read-only file is tested on a FAT image (faults.sh)";
  }
  const bool root = geteuid() == 0 && !UnderEmulator();
  struct Case {
    const char* name;
    fs::perms mode;
    bool owned_by_the_runner;  // else by root, when run by root
    bool other_user;           // run as nobody when run by root
    bool refused;
  };
  const fs::perms read_only =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const fs::perms root_only = fs::perms::owner_read | fs::perms::owner_write;
  const Case cases[] = {
      {"a read-only file of the user's own", read_only, true, true, true},
      {"root's file, 0600", root_only, false, true, true},
      {"root replaces a read-only file", read_only, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if ((!c.owned_by_the_runner || !c.other_user) && !root) {
      continue;  // needs root, to own the file or to run as root
    }
    if (UnderWine() && !c.refused) {
      continue;  // Windows has no root
    }
    OldConfigDir setup;
    const fs::path config = setup.dir.path / "CALLSCRN.CFG";
    if (root && c.owned_by_the_runner && c.other_user) {
      ASSERT_EQ(chown(config.c_str(), kOtherUser, kOtherUser), 0);
    }
    fs::permissions(config, c.mode);
    const auto run = RunProgram(
        setup.dir.path, {.input = "y\n", .as_other_user = c.other_user});
    if (c.refused) {
      ExpectWriteFailed(run, setup.dir.path);
    } else {
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE(SameBytes(Fixture("typical.CFG"),
                            MaskTimeStamp(ReadFile(config).value_or(""))));
    }
    EXPECT_EQ(fs::status(config).permissions(), c.mode);
  }
}

// An old file over 2 GB, which a 32-bit program's narrow calls cannot
// look at, is asked about and replaced as any other.
TEST(Replace, OldFileOverTwoGigabytes) {
  SKIP_UNDER_EMULATOR("sparse files and their sizes are tested on Linux");
  OldConfigDir setup;
  const fs::path config = setup.dir.path / "CALLSCRN.CFG";
  fs::resize_file(config, std::uintmax_t{3} << 30);  // sparse: no space used
  const auto run = RunProgram(setup.dir.path, {.input = "y\n"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(kQuestion + kDone, run.out));
  EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning, run.err));
  // Read back only once it is no longer the 3 GB file.
  ASSERT_LT(fs::file_size(config), std::uintmax_t{1} << 20);
  EXPECT_TRUE(SameBytes(Fixture("typical.CFG"),
                        MaskTimeStamp(ReadFile(config).value_or(""))));
  EXPECT_EQ(ListDir(setup.dir.path), kBothFiles);
}

TEST(Replace, NeverWritesThroughATakenTemporaryName) {
  SKIP_UNDER_EMULATOR("symbolic links are tested on Linux");
  OldConfigDir setup;
  const fs::path& dir = setup.dir.path;
  // A leftover of a run cut off by a power cut, and a link planted where
  // the program writes: both are passed over, neither is touched.
  WriteFile(dir / "victim", "precious\n");
  fs::create_symlink("victim", dir / "CALLSCRN.T00");
  WriteFile(dir / "CALLSCRN.T01", "leftover\n");
  const auto run = RunProgram(dir, {.input = "y\n"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(kQuestion + kDone, run.out));
  EXPECT_TRUE(
      SameBytes(Fixture("typical.CFG"),
                MaskTimeStamp(ReadFile(dir / "CALLSCRN.CFG").value_or(""))));
  EXPECT_TRUE(SameBytes("precious\n", ReadFile(dir / "victim").value_or("")));
  EXPECT_TRUE(fs::is_symlink(dir / "CALLSCRN.T00"));
  EXPECT_TRUE(
      SameBytes("leftover\n", ReadFile(dir / "CALLSCRN.T01").value_or("")));
  EXPECT_EQ(ListDir(dir), (std::vector<std::string>{
                              "CALLSCRN.CFG", "CALLSCRN.T00", "CALLSCRN.T01",
                              "PREFIXES.TXT", "victim"}));
}

TEST(Replace, KeepsAnotherUsersOwnerAndMode) {
  SKIP_UNDER_EMULATOR("Unix owners are Linux's");
  if (geteuid() != 0) {
    GTEST_SKIP() << "only root may give a file to another user";
  }
  OldConfigDir setup;
  const fs::path config = setup.dir.path / "CALLSCRN.CFG";
  constexpr uid_t kBbsUser = 4321;
  constexpr gid_t kBbsGroup = 4322;
  ASSERT_EQ(chown(config.c_str(), kBbsUser, kBbsGroup), 0);
  ASSERT_EQ(chmod(config.c_str(), 0600), 0);
  EXPECT_EQ(RunProgram(setup.dir.path, {.input = "y\n"}).status, 0);
  struct stat after;
  ASSERT_EQ(stat(config.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, kBbsUser);
  EXPECT_EQ(after.st_gid, kBbsGroup);
  EXPECT_EQ(after.st_mode & 07777, 0600u);
  EXPECT_TRUE(SameBytes(Fixture("typical.CFG"),
                        MaskTimeStamp(ReadFile(config).value_or(""))));
}

TEST(Replace, FollowsASymbolicLink) {
  SKIP_UNDER_EMULATOR("symbolic links are tested on Linux");
  ScratchDir dir;
  WriteFile(dir.path / "PREFIXES.TXT", kTypicalInput);
  fs::create_directory(dir.path / "real");
  WriteFile(dir.path / "real" / "target.cfg", kOldConfig);
  fs::create_symlink("real/target.cfg", dir.path / "CALLSCRN.CFG");
  const auto run = RunProgram(dir.path, {.input = "y\n"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(kQuestion + kDone, run.out));
  EXPECT_TRUE(fs::is_symlink(dir.path / "CALLSCRN.CFG"));
  EXPECT_EQ(fs::read_symlink(dir.path / "CALLSCRN.CFG"), "real/target.cfg");
  EXPECT_TRUE(SameBytes(
      Fixture("typical.CFG"),
      MaskTimeStamp(ReadFile(dir.path / "real/target.cfg").value_or(""))));
  EXPECT_EQ(ListDir(dir.path / "real"), std::vector<std::string>{"target.cfg"});

  // A dangling link still counts as an existing file: it is asked about.
  fs::remove(dir.path / "real" / "target.cfg");
  const auto refused = RunProgram(dir.path, {.input = "n\n"});
  EXPECT_TRUE(SameBytes(kQuestion + kAborted, refused.out));
  EXPECT_TRUE(fs::is_empty(dir.path / "real"));
  const auto created = RunProgram(dir.path, {.input = "y\n"});
  EXPECT_TRUE(SameBytes(kQuestion + kDone, created.out));
  EXPECT_TRUE(fs::is_regular_file(dir.path / "real" / "target.cfg"));
  EXPECT_TRUE(fs::is_symlink(dir.path / "CALLSCRN.CFG"));
}

// What may stand at CALLSCRN.CFG besides a regular file.
enum class Thing { kCharacterDevice, kFifo, kSocket };

bool Make(Thing thing, const fs::path& path) {
  switch (thing) {
    case Thing::kCharacterDevice:  // /dev/null's numbers
      return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Thing::kFifo:
      return mkfifo(path.c_str(), 0666) == 0;
    case Thing::kSocket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (path.string().size() >= sizeof address.sun_path) {
        return false;
      }
      path.string().copy(address.sun_path, sizeof address.sun_path - 1);
      const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
      const bool bound =
          fd >= 0 && bind(fd, reinterpret_cast<const sockaddr*>(&address),
                          sizeof address) == 0;
      if (fd >= 0) {
        close(fd);
      }
      return bound;
    }
  }
  return false;
}

fs::file_type TypeOf(Thing thing) {
  switch (thing) {
    case Thing::kCharacterDevice:
      return fs::file_type::character;
    case Thing::kFifo:
      return fs::file_type::fifo;
    case Thing::kSocket:
      return fs::file_type::socket;
  }
  return fs::file_type::unknown;
}

// A device, a FIFO or a socket holds no configuration: it is refused, at
// the name or at the end of a link, and never opened, so that a FIFO
// cannot hold the run up (a hung run fails after a minute).
TEST(Replace, OnlyARegularFileIsReplaced) {
  SKIP_UNDER_EMULATOR("devices, FIFOs and sockets are Linux's");
  struct Case {
    const char* name;
    Thing thing;
    bool behind_a_link = false;
    bool needs_root = false;
  };
  const Case cases[] = {
      {.name = "a character device",
       .thing = Thing::kCharacterDevice,
       .needs_root = true},
      {.name = "a character device behind a link",
       .thing = Thing::kCharacterDevice,
       .behind_a_link = true,
       .needs_root = true},
      {.name = "a FIFO", .thing = Thing::kFifo},
      {.name = "a FIFO behind a link",
       .thing = Thing::kFifo,
       .behind_a_link = true},
      {.name = "a socket", .thing = Thing::kSocket},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needs_root && geteuid() != 0) {
      std::cout << "skipped: " << c.name << ": only root may make a device\n";
      continue;
    }
    ScratchDir dir;
    WriteFile(dir.path / "PREFIXES.TXT", kTypicalInput);
    const fs::path thing =
        dir.path / (c.behind_a_link ? "THING" : "CALLSCRN.CFG");
    ASSERT_TRUE(Make(c.thing, thing));
    std::vector<std::string> listing = kBothFiles;
    if (c.behind_a_link) {
      fs::create_symlink("THING", dir.path / "CALLSCRN.CFG");
      listing.push_back("THING");
    }
    const auto run = RunProgram(dir.path, {.input = "y\n"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(SameBytes(kQuestion, run.out));
    EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning + kWriteFailed, run.err));
    EXPECT_EQ(fs::symlink_status(thing).type(), TypeOf(c.thing));
    EXPECT_EQ(fs::is_symlink(dir.path / "CALLSCRN.CFG"), c.behind_a_link);
    EXPECT_EQ(ListDir(dir.path), listing);
  }
}

// In a sticky directory that every user may write, as /tmp is, a link is
// followed only as the kernel follows one: when it is the running user's
// own or the directory owner's, at each link of a chain. Otherwise another
// user could lead root's run to replace any file of root's.
TEST(Replace, LinksInAStickyDirectoryAreFollowedAsTheKernelWould) {
  SKIP_UNDER_EMULATOR("Unix owners and sticky directories are Linux's");
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root, to make another user's link";
  }
  struct Case {
    const char* name;
    bool link_of_the_other_user;
    bool directory_of_the_other_user = false;
    bool through_a_second_link_of_the_other_user = false;
    bool followed;
  };
  const Case cases[] = {
      {.name = "another user's link",
       .link_of_the_other_user = true,
       .followed = false},
      {.name = "root's own link",
       .link_of_the_other_user = false,
       .followed = true},
      {.name = "the link of the directory's owner",
       .link_of_the_other_user = true,
       .directory_of_the_other_user = true,
       .followed = true},
      {.name = "root's link to another user's link",
       .link_of_the_other_user = false,
       .through_a_second_link_of_the_other_user = true,
       .followed = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    // Root's own configuration, where no other user may reach it.
    const fs::path secret = dir.path / "secret";
    fs::create_directory(secret);
    fs::permissions(secret, fs::perms::owner_all);
    const fs::path target = secret / "target.cfg";
    WriteFile(target, kOldConfig);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path shared = dir.path / "shared";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    if (c.directory_of_the_other_user) {
      ASSERT_EQ(chown(shared.c_str(), kOtherUser, kOtherUser), 0);
    }
    WriteFile(shared / "PREFIXES.TXT", kTypicalInput);
    std::vector<std::string> listing = kBothFiles;
    fs::path first_target = target;
    if (c.through_a_second_link_of_the_other_user) {
      fs::create_symlink(target, shared / "HOP");
      ASSERT_EQ(lchown((shared / "HOP").c_str(), kOtherUser, kOtherUser), 0);
      first_target = shared / "HOP";
      listing = {"CALLSCRN.CFG", "HOP", "PREFIXES.TXT"};
    }
    fs::create_symlink(first_target, shared / "CALLSCRN.CFG");
    if (c.link_of_the_other_user) {
      ASSERT_EQ(
          lchown((shared / "CALLSCRN.CFG").c_str(), kOtherUser, kOtherUser), 0);
    }
    const auto run = RunProgram(shared, {.input = "y\n"});
    const std::string written = ReadFile(target).value_or("(none)");
    if (c.followed) {
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE(SameBytes(kQuestion + kDone, run.out));
      EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning, run.err));
      EXPECT_TRUE(SameBytes(Fixture("typical.CFG"), MaskTimeStamp(written)));
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(SameBytes(kQuestion, run.out));
      EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning + kWriteFailed, run.err));
      EXPECT_TRUE(SameBytes(kOldConfig, written));
    }
    EXPECT_TRUE(fs::is_symlink(shared / "CALLSCRN.CFG"));
    EXPECT_EQ(ListDir(shared), listing);
    EXPECT_EQ(ListDir(secret), std::vector<std::string>{"target.cfg"});
  }
}

// With nothing at the name when the run looked, there was no question, so
// a file that appears before the new one is in place was never agreed to:
// it stays as it is, and the run fails. On Windows, under Wine, the
// preload acts inside Wine's own flush of the file.
TEST(Replace, FileThatAppearsDuringTheRunIsNeverReplaced) {
  if (UnderDos()) {
    GTEST_SKIP() << "the file is made to appear through a Linux preload, "
                    "which reaches Wine's calls but not DOSBox's";
  }
  ScratchDir dir;
  WriteFile(dir.path / "PREFIXES.TXT", kTypicalInput);
  const std::string theirs = "SystemAreaCode:\r\n555\r\n\r\n";
  const auto run = RunProgram(dir.path, {.appears = theirs});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(SameBytes("", run.out)) << "no question, no success line";
  EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning + kWriteFailed, run.err));
  EXPECT_TRUE(SameBytes(
      theirs, ReadFile(dir.path / "CALLSCRN.CFG").value_or("(none)")));
  EXPECT_EQ(ListDir(dir.path), kBothFiles);
}

}  // namespace
