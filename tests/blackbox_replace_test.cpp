// Replacing CALLSCRN.CFG: only the Sysop's own regular file, reached by a
// link that the system would follow, is ever replaced, with its owner and
// permission bits, and never one that the Sysop was not asked about.
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "blackbox_common.h"
#include "byte_compare.h"
#include "program_runner.h"

namespace fs = std::filesystem;

namespace {

using namespace pfx_test;

// Checks that `config` is the typical run's new file, with the owner,
// group and permission bits given.
void ExpectTypicalWith(const fs::path& config, uid_t owner, gid_t group,
                       mode_t mode) {
  struct stat after;
  ASSERT_EQ(stat(config.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, owner);
  EXPECT_EQ(after.st_gid, group);
  EXPECT_EQ(after.st_mode & 07777, mode);
  EXPECT_TRUE(SameBytes(Fixture("typical.CFG"),
                        MaskTimeStamp(ReadFile(config).value_or(""))));
}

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
  SKIP_UNLESS_LINUX_PROGRAM("Unix permission bits are Linux's");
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
struct UnwritableCase {
  const char* name;
  fs::perms mode;
  bool owned_by_the_runner;  // else by root, when run by root
  bool other_user;           // run as nobody when run by root
  bool refused;
};

const fs::perms kReadOnly =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
const UnwritableCase kUnwritableCases[] = {
    {"a read-only file of the user's own", kReadOnly, true, true, true},
    {"root's file, 0600", fs::perms::owner_read | fs::perms::owner_write, false,
     true, true},
    {"root replaces a read-only file", kReadOnly, true, false, false},
};

// Shows a case by its name where a check fails.
void PrintTo(const UnwritableCase& c, std::ostream* out) {
  *out << c.name;
}

class ReplaceUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(ReplaceUnwritable, FileTheUserMayNotWriteIsRefused) {
  const UnwritableCase& c = GetParam();
  if (UnderDos()) {
    SKIP_NOT_FOR_THIS_SYSTEM(
        "DOSBox ignores the host's permission bits; DOS's "
        "read-only file is tested on a FAT image (faults.sh)");
  }
  const bool needs_root = !c.owned_by_the_runner || !c.other_user;
  if (needs_root && UnderWine()) {
    SKIP_NOT_FOR_THIS_SYSTEM("Windows has no root");
  }
  const bool root = geteuid() == 0 && TestsALinuxProgram();
  if (needs_root && !root) {
    SKIP_CANNOT_RUN_HERE("needs root, to own the file or to run as root");
  }
  OldConfigDir setup;
  const fs::path config = setup.dir.path / "CALLSCRN.CFG";
  if (root && c.owned_by_the_runner && c.other_user) {
    ASSERT_EQ(chown(config.c_str(), kOtherUser, kOtherUser), 0);
  }
  fs::permissions(config, c.mode);
  const auto run = RunProgram(setup.dir.path,
                              {.input = "y\n", .as_other_user = c.other_user});
  if (c.refused) {
    ExpectWriteFailed(run, setup.dir.path);
  } else {
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(SameBytes(Fixture("typical.CFG"),
                          MaskTimeStamp(ReadFile(config).value_or(""))));
  }
  EXPECT_EQ(fs::status(config).permissions(), c.mode);
}

INSTANTIATE_TEST_SUITE_P(
    Each, ReplaceUnwritable, ::testing::ValuesIn(kUnwritableCases),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) {
      return TestName(info.param.name);
    });

// An old file over 2 GB, which a 32-bit program's narrow calls cannot
// look at, is asked about and replaced as any other.
TEST(Replace, OldFileOverTwoGigabytes) {
  SKIP_UNLESS_LINUX_PROGRAM("sparse files and their sizes are tested on Linux");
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
  SKIP_UNLESS_LINUX_PROGRAM("symbolic links are tested on Linux");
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
  SKIP_UNLESS_LINUX_PROGRAM("Unix owners are Linux's");
  if (geteuid() != 0) {
    SKIP_CANNOT_RUN_HERE("only root may give a file to another user");
  }
  OldConfigDir setup;
  const fs::path config = setup.dir.path / "CALLSCRN.CFG";
  constexpr uid_t kBbsUser = 4321;
  constexpr gid_t kBbsGroup = 4322;
  ASSERT_EQ(chown(config.c_str(), kBbsUser, kBbsGroup), 0);
  ASSERT_EQ(chmod(config.c_str(), 0600), 0);
  EXPECT_EQ(RunProgram(setup.dir.path, {.input = "y\n"}).status, 0);
  ExpectTypicalWith(config, kBbsUser, kBbsGroup, 0600);
}

TEST(Replace, FollowsASymbolicLink) {
  SKIP_UNLESS_LINUX_PROGRAM("symbolic links are tested on Linux");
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
struct ThingCase {
  const char* name;
  Thing thing;
  bool behind_a_link = false;
  bool needs_root = false;
};

const ThingCase kThingCases[] = {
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

// Shows a case by its name where a check fails.
void PrintTo(const ThingCase& c, std::ostream* out) {
  *out << c.name;
}

class ReplaceThing : public ::testing::TestWithParam<ThingCase> {};

TEST_P(ReplaceThing, OnlyARegularFileIsReplaced) {
  SKIP_UNLESS_LINUX_PROGRAM("devices, FIFOs and sockets are Linux's");
  const ThingCase& c = GetParam();
  if (c.needs_root && geteuid() != 0) {
    SKIP_CANNOT_RUN_HERE("only root may make a device");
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

INSTANTIATE_TEST_SUITE_P(Each, ReplaceThing, ::testing::ValuesIn(kThingCases),
                         [](const ::testing::TestParamInfo<ThingCase>& info) {
                           return TestName(info.param.name);
                         });

// In a sticky directory that every user may write, as /tmp is, a link is
// followed only as the kernel follows one: when it is the running user's
// own or the directory owner's, at each link of a chain. Otherwise another
// user could lead root's run to replace any file of root's.
TEST(Replace, LinksInAStickyDirectoryAreFollowedAsTheKernelWould) {
  SKIP_UNLESS_LINUX_PROGRAM("Unix owners and sticky directories are Linux's");
  if (geteuid() != 0) {
    SKIP_CANNOT_RUN_HERE("needs root, to make another user's link");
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
    SKIP_NOT_FOR_THIS_SYSTEM(
        "the file is made to appear through a Linux preload, "
        "which reaches Wine's calls but not DOSBox's");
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

// The user nobody, trying to open `path` for reading and for writing
// until stopped: what it managed, "r" and "w", is what Opened() returns.
struct Prober {
  pid_t child = -1;
  int result = -1;
  explicit Prober(const fs::path& path) {
    int ends[2];
    if (pipe(ends) != 0) {
      return;
    }
    child = fork();
    if (child == 0) {
      close(ends[0]);
      if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) {
        _exit(1);
      }
      bool read = false;
      bool written = false;
      for (;;) {
        for (const int mode : {O_RDONLY, O_WRONLY}) {
          const int fd = open(path.c_str(), mode);
          if (fd >= 0) {
            close(fd);
            const bool first = mode == O_RDONLY ? !read : !written;
            (mode == O_RDONLY ? read : written) = true;
            if (first && write(ends[1], mode == O_RDONLY ? "r" : "w", 1) < 0) {
              _exit(1);
            }
          }
        }
      }
    }
    close(ends[1]);
    result = ends[0];
  }
  std::string Opened() {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::string opened;
    char c;
    while (read(result, &c, 1) == 1) {
      opened += c;
    }
    close(result);
    return opened;
  }
};

// The new file is born its creator's alone, and gets the old file's owner
// and group before its mode: in a setgid directory of another group, whose
// members a looser start would let in while the run is slowed down, no
// other user ever opens it.
TEST(Replace, NoOtherUserOpensTheNewFileWhileItIsMade) {
  SKIP_UNLESS_ROOT_ON_LINUX("Unix owners and modes are Linux's");
  for (const int mask : {002, 022}) {
    SCOPED_TRACE(mask);
    ScratchDir dir;
    fs::permissions(dir.path, fs::perms::owner_all | fs::perms::group_exec |
                                  fs::perms::others_exec);
    const fs::path bbs = dir.path / "bbs";
    fs::create_directory(bbs);
    ASSERT_EQ(chown(bbs.c_str(), 0, kOtherUser), 0);
    ASSERT_EQ(chmod(bbs.c_str(), 02775), 0);
    WriteFile(bbs / "PREFIXES.TXT", kTypicalInput);
    const fs::path config = bbs / "CALLSCRN.CFG";
    WriteFile(config, kOldConfig);
    ASSERT_EQ(chown(config.c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(config.c_str(), 0660), 0);
    Prober prober(bbs / "CALLSCRN.T00");
    const auto run = RunProgram(bbs, {.input = "y\n",
                                      .hook_at = "fchown",
                                      .hook_action = "sleep 0.3",
                                      .umask = mask});
    EXPECT_EQ(prober.Opened(), "") << "what nobody could open it for";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.hook_calls, 1);
    ExpectTypicalWith(config, 0, 0, 0660);
  }
}

// Once the links are followed, the directory that holds the file is held:
// another user who repoints a directory on the link's path, between the
// create and the rename, to one of root's that holds a file of theirs,
// leads the run nowhere.
TEST(Replace, ADirectorySwappedOnTheLinksPathLeadsTheRunNowhere) {
  SKIP_UNLESS_ROOT_ON_LINUX("Unix owners and links are Linux's");
  ScratchDir dir;
  const fs::path secret = dir.path / "secret";
  fs::create_directory(secret);
  fs::permissions(secret, fs::perms::owner_all);
  WriteFile(secret / "CALLSCRN.CFG", "root's own\r\n");
  WriteFile(secret / "CALLSCRN.T00", "a file the run never made\r\n");
  const fs::path shared = dir.path / "shared";
  fs::create_directories(shared / "conf");
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  ASSERT_EQ(chown((shared / "conf").c_str(), kOtherUser, kOtherUser), 0);
  WriteFile(shared / "conf" / "CALLSCRN.CFG", kOldConfig);
  const fs::path bbs = dir.path / "bbs";
  fs::create_directory(bbs);
  WriteFile(bbs / "PREFIXES.TXT", kTypicalInput);
  fs::create_symlink("../shared/conf/CALLSCRN.CFG", bbs / "CALLSCRN.CFG");
  const std::string swap = "mv '" + (shared / "conf").string() + "' '" +
                           (shared / "old").string() + "' && ln -s '" +
                           secret.string() + "' '" +
                           (shared / "conf").string() + "'";
  const auto run = RunProgram(
      bbs, {.input = "y\n", .hook_at = "fsync", .hook_action = swap});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(kQuestion + kDone, run.out));
  EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning, run.err));
  EXPECT_TRUE(SameBytes(
      Fixture("typical.CFG"),
      MaskTimeStamp(ReadFile(shared / "old" / "CALLSCRN.CFG").value_or(""))));
  EXPECT_EQ(ListDir(shared / "old"), std::vector<std::string>{"CALLSCRN.CFG"});
  EXPECT_TRUE(SameBytes("root's own\r\n",
                        ReadFile(secret / "CALLSCRN.CFG").value_or("")));
  EXPECT_TRUE(SameBytes("a file the run never made\r\n",
                        ReadFile(secret / "CALLSCRN.T00").value_or("")));
  EXPECT_TRUE(fs::is_symlink(bbs / "CALLSCRN.CFG"));
}

// The file replaced is the one asked about: whatever stands at the name
// in its place at the last step, put there by its owner after the yes, is
// left as it is, and nothing is replaced. When the file is simply gone,
// the new one goes in as where nothing stood.
TEST(Replace, OnlyTheFileAskedAboutIsReplaced) {
  SKIP_UNLESS_ROOT_ON_LINUX("Unix owners, devices and links are Linux's");
  struct Case {
    const char* name;
    const char* put_in_its_place;  // a shell command in the directory
    fs::file_type left;            // what stands at the name afterwards
    bool replaced = false;
  };
  const Case cases[] = {
      {.name = "a link to a set-user-ID program of root's",
       .put_in_its_place = "ln -s ../program CALLSCRN.CFG",
       .left = fs::file_type::symlink},
      {.name = "a FIFO",
       .put_in_its_place = "mkfifo CALLSCRN.CFG",
       .left = fs::file_type::fifo},
      {.name = "a character device",
       .put_in_its_place = "mknod -m 666 CALLSCRN.CFG c 1 3",
       .left = fs::file_type::character},
      {.name = "another file",
       .put_in_its_place = "echo theirs >CALLSCRN.CFG",
       .left = fs::file_type::regular},
      {.name = "nothing",
       .put_in_its_place = "true",
       .left = fs::file_type::regular,
       .replaced = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    const fs::path program = dir.path / "program";
    WriteFile(program, "#!/bin/sh\n");
    ASSERT_EQ(chmod(program.c_str(), 04755), 0);
    const fs::path bbs = dir.path / "bbs";
    fs::create_directory(bbs);
    fs::permissions(bbs, fs::perms::all | fs::perms::sticky_bit);
    WriteFile(bbs / "PREFIXES.TXT", kTypicalInput);
    const fs::path config = bbs / "CALLSCRN.CFG";
    WriteFile(config, kOldConfig);
    ASSERT_EQ(chown(config.c_str(), kOtherUser, kOtherUser), 0);
    const std::string action =
        "cd '" + bbs.string() + "' && rm CALLSCRN.CFG && " + c.put_in_its_place;
    const auto run = RunProgram(
        bbs, {.input = "y\n", .hook_at = "fsync", .hook_action = action});
    EXPECT_EQ(fs::symlink_status(config).type(), c.left);
    EXPECT_EQ(ListDir(bbs), kBothFiles);
    struct stat status;
    ASSERT_EQ(stat(program.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 04755u);
    EXPECT_TRUE(SameBytes("#!/bin/sh\n", ReadFile(program).value_or("")));
    if (c.replaced) {
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE(SameBytes(Fixture("typical.CFG"),
                            MaskTimeStamp(ReadFile(config).value_or(""))));
      continue;
    }
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(SameBytes(kQuestion, run.out));
    EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning + kWriteFailed, run.err));
    if (c.left == fs::file_type::regular) {
      EXPECT_TRUE(SameBytes("theirs\n", ReadFile(config).value_or("")));
    }
  }
}

// Extended attributes of `path`, by name; empty where the file system
// keeps none.
std::map<std::string, std::string> AttributesOf(const fs::path& path) {
  std::map<std::string, std::string> attributes;
  std::string names(65536, '\0');
  const ssize_t length = llistxattr(path.c_str(), names.data(), names.size());
  for (ssize_t at = 0; at < length;) {
    const std::string name(names.data() + at);
    std::string value(65536, '\0');
    const ssize_t size =
        lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    attributes[name] = value.substr(0, size < 0 ? 0 : size);
    at += static_cast<ssize_t>(name.size()) + 1;
  }
  return attributes;
}

// A POSIX ACL as the kernel keeps it in system.posix_acl_access: entries
// of a tag, permission bits and, for a named user or group, an id.
struct AclEntry {
  std::uint16_t
      tag;  // 1 owner, 2 a user, 4 group, 8 a group, 0x10 mask, 0x20 other
  std::uint16_t permissions;
  std::uint32_t id = 0xFFFFFFFF;
};
std::string Acl(const std::vector<AclEntry>& entries) {
  std::string blob = {2, 0, 0, 0};
  for (const AclEntry& entry : entries) {
    blob.append(reinterpret_cast<const char*>(&entry.tag), 2);
    blob.append(reinterpret_cast<const char*>(&entry.permissions), 2);
    blob.append(reinterpret_cast<const char*>(&entry.id), 4);
  }
  return blob;
}

bool SetAttribute(const fs::path& path, const char* name,
                  const std::string& value) {
  return setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// The new file carries exactly what the old one did: its ACL, with deny
// entries and a mask, and its other extended attributes; and nothing that
// the directory's default ACL would give a new file.
struct AttributeCase {
  const char* name;
  const char* attribute;  // set on the old file, or on the directory
  std::string value;
  bool on_the_directory = false;
};

std::vector<AttributeCase> AttributeCases() {
  return {
      {.name = "an ACL that denies nobody what the others may",
       .attribute = "system.posix_acl_access",
       .value =
           Acl({{1, 6}, {2, 0, kOtherUser}, {4, 4}, {0x10, 4}, {0x20, 4}})},
      {.name = "an ACL whose mask lets a named user write",
       .attribute = "system.posix_acl_access",
       .value = Acl({{1, 6}, {2, 6, 1}, {4, 0}, {0x10, 6}, {0x20, 0}})},
      {.name = "a default ACL on the directory, none on the file",
       .attribute = "system.posix_acl_default",
       .value = Acl({{1, 7}, {2, 6, kOtherUser}, {4, 5}, {0x10, 7}, {0x20, 5}}),
       .on_the_directory = true},
      {.name = "an attribute of the user's",
       .attribute = "user.pfxshift",
       .value = "kept"},
  };
}

// Shows a case by its name where a check fails.
void PrintTo(const AttributeCase& c, std::ostream* out) {
  *out << c.name;
}

class ReplaceAttributes : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(ReplaceAttributes, KeepsExactlyTheOldFilesAclAndAttributes) {
  SKIP_UNLESS_LINUX_PROGRAM("ACLs and extended attributes are Linux's");
  const AttributeCase& c = GetParam();
  OldConfigDir setup;
  const fs::path config = setup.dir.path / "CALLSCRN.CFG";
  fs::permissions(config, fs::perms::owner_read | fs::perms::owner_write |
                              fs::perms::group_read | fs::perms::others_read);
  if (!SetAttribute(c.on_the_directory ? setup.dir.path : config, c.attribute,
                    c.value)) {
    SKIP_CANNOT_RUN_HERE("the file system keeps no " << c.attribute << ": "
                                                     << std::strerror(errno));
  }
  const auto before = AttributesOf(config);
  struct stat old;
  ASSERT_EQ(stat(config.c_str(), &old), 0);
  const auto run = RunProgram(setup.dir.path, {.input = "y\n"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(kQuestion + kDone, run.out));
  EXPECT_TRUE(SameBytes(Fixture("typical.CFG"),
                        MaskTimeStamp(ReadFile(config).value_or(""))));
  EXPECT_EQ(AttributesOf(config), before);
  struct stat after;
  ASSERT_EQ(stat(config.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, old.st_mode);
}

INSTANTIATE_TEST_SUITE_P(
    Each, ReplaceAttributes, ::testing::ValuesIn(AttributeCases()),
    [](const ::testing::TestParamInfo<AttributeCase>& info) {
      return TestName(info.param.name);
    });

// An answer comes from what the program reads: the null device gives
// none, whatever DOS's NUL leaves in the buffer, so the file stays as it
// was.
TEST(Replace, AnswerFromTheNullDeviceIsNone) {
  OldConfigDir setup;
  const auto run = RunProgram(setup.dir.path, {.null_device_input = true});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(kQuestion + kAborted, run.out));
  EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning, run.err));
  EXPECT_TRUE(SameBytes(
      kOldConfig, ReadFile(setup.dir.path / "CALLSCRN.CFG").value_or("")));
  EXPECT_EQ(ListDir(setup.dir.path), kBothFiles);
}

// From a stream that never ends a line, one console line's worth is
// read, not the stream: the run ends, and the file stays.
TEST(Replace, AnswerFromAStreamWithoutLineEndsIsOneLine) {
  SKIP_UNLESS_LINUX_PROGRAM("/dev/zero is Linux's");
  OldConfigDir setup;
  const auto run = RunProgram(setup.dir.path, {.input_path = "/dev/zero"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(kQuestion + kAborted, run.out));
  EXPECT_TRUE(SameBytes(
      kOldConfig, ReadFile(setup.dir.path / "CALLSCRN.CFG").value_or("")));
  EXPECT_EQ(ListDir(setup.dir.path), kBothFiles);
}

}  // namespace
