// What the old file's owner, another user and the directory's permissions
// can do to a replace: whatever they do, the run puts the Sysop's own new
// file at the name and says so, or says truly where every file is, and no
// one gains a reader.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "blackbox_common.h"
#include "byte_compare.h"
#include "program_runner.h"

namespace fs = std::filesystem;

namespace {

using namespace pfx_test;

// `command` run by sh in `dir` as the user nobody.
std::string AsNobody(const fs::path& dir, const std::string& command) {
  return "cd '" + dir.string() +
         "' && exec setpriv --reuid=65534 --regid=65534 --clear-groups -- sh "
         "-c '" +
         command + "'";
}

std::string NewConfig(const fs::path& path) {
  return MaskTimeStamp(ReadFile(path).value_or("(none)"));
}

// A sticky directory that every user may write, holding the input and an
// old CALLSCRN.CFG of nobody's: the temporary file is given to nobody
// before the exchange, so nobody may move it away and put anything there.
struct StickyDir {
  ScratchDir scratch;
  fs::path bbs = scratch.path / "bbs";
  fs::path program = scratch.path / "program";  // set-user-ID root
  StickyDir() {
    WriteFile(program, "#!/bin/sh\n");
    chmod(program.c_str(), 04755);
    fs::create_directory(bbs);
    fs::permissions(bbs, fs::perms::all | fs::perms::sticky_bit);
    WriteFile(bbs / "PREFIXES.TXT", kTypicalInput);
    WriteFile(bbs / "CALLSCRN.CFG", kOldConfig);
    chown((bbs / "CALLSCRN.CFG").c_str(), kOtherUser, kOtherUser);
  }
};

struct SwapCase {
  const char* name;
  const char* planted;  // made by nobody at CALLSCRN.T00
  fs::file_type type;
};

const SwapCase kSwapCases[] = {
    {"a FIFO", "mkfifo CALLSCRN.T00", fs::file_type::fifo},
    {"a link to a set-user-ID program", "ln -s ../program CALLSCRN.T00",
     fs::file_type::symlink},
};

// Checks a run in which nobody swapped the temporary name for a thing of
// its own: either the new file is at the name, a regular file, or the old
// one is; nobody's thing is where nobody put it.
void ExpectOnlyTheRunsFileInstalled(const RunResult& run, const StickyDir& d,
                                    const SwapCase& c, bool swapped) {
  const fs::path config = d.bbs / "CALLSCRN.CFG";
  EXPECT_EQ(fs::symlink_status(config).type(), fs::file_type::regular);
  if (!swapped) {
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(SameBytes(Fixture("typical.CFG"), NewConfig(config)));
    return;
  }
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning + kWriteFailed, run.err));
  EXPECT_TRUE(SameBytes(kOldConfig, ReadFile(config).value_or("")));
  EXPECT_EQ(fs::symlink_status(d.bbs / "CALLSCRN.T00").type(), c.type);
  EXPECT_TRUE(SameBytes(Fixture("typical.CFG"), NewConfig(d.bbs / "moved")));
  struct stat program;
  ASSERT_EQ(stat(d.program.c_str(), &program), 0);
  EXPECT_EQ(program.st_mode & 07777, 04755u);
}

class ReplaceSwapped : public ::testing::TestWithParam<SwapCase> {};

// Held at the exchange: nobody's thing is at the temporary name when the
// run exchanges it with the name.
TEST_P(ReplaceSwapped, AtTheExchangeNothingOfAnotherUsersGoesIn) {
  SKIP_UNLESS_ROOT_ON_LINUX("Unix owners and sticky directories are Linux's");
  const SwapCase& c = GetParam();
  StickyDir d;
  const auto run = RunProgram(
      d.bbs,
      {.input = "y\n",
       .hook_at = "renameat2",
       .hook_action = AsNobody(
           d.bbs, std::string("mv CALLSCRN.T00 moved && ") + c.planted)});
  EXPECT_EQ(run.hook_calls, 2) << "the exchange and the one back";
  ExpectOnlyTheRunsFileInstalled(run, d, c, true);
  EXPECT_EQ(ListDir(d.bbs),
            (std::vector<std::string>{"CALLSCRN.CFG", "CALLSCRN.T00",
                                      "PREFIXES.TXT", "moved"}));
}

// A loop of nobody's, racing the run without slowing it: it moves the
// temporary name away as soon as the file there is nobody's, the new one
// or, after the exchange, the old one, and plants its thing. Whoever
// wins, nothing but the run's own regular file is ever at the name, and
// the run says where the files are.
TEST_P(ReplaceSwapped, ByARacingLoopNothingOfAnotherUsersGoesIn) {
  SKIP_UNLESS_ROOT_ON_LINUX("Unix owners and sticky directories are Linux's");
  const SwapCase& c = GetParam();
  for (int attempt = 0; attempt < 10; ++attempt) {
    SCOPED_TRACE(attempt);
    StickyDir d;
    const std::string loop =
        AsNobody(d.bbs, std::string("until [ -O CALLSCRN.T00 ]; do :; done; "
                                    "mv CALLSCRN.T00 moved && ") +
                            c.planted);
    const pid_t racer = fork();
    if (racer == 0) {
      execl("/bin/sh", "sh", "-c", loop.c_str(), nullptr);
      _exit(127);
    }
    const auto run = RunProgram(d.bbs, {.input = "y\n"});
    kill(racer, SIGKILL);
    waitpid(racer, nullptr, 0);
    const fs::path config = d.bbs / "CALLSCRN.CFG";
    ASSERT_EQ(fs::symlink_status(config).type(), fs::file_type::regular);
    const bool is_new = SameBytes(Fixture("typical.CFG"), NewConfig(config));
    if (run.status == 0) {
      EXPECT_TRUE(is_new);
      EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning, run.err));
    } else if (is_new) {
      EXPECT_TRUE(SameBytes(
          kBanner + kTypicalWarning + ProgramText("files_moved"), run.err));
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_TRUE(SameBytes(kOldConfig, ReadFile(config).value_or("")));
      EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning + kWriteFailed, run.err));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Each, ReplaceSwapped, ::testing::ValuesIn(kSwapCases),
                         [](const ::testing::TestParamInfo<SwapCase>& info) {
                           return TestName(info.param.name);
                         });

// Just after the exchange, nobody moves the old file away from the
// temporary name: the new file is at the name and cannot be put back, and
// the run says where each file is.
TEST(Replace, OldFileMovedAfterTheExchangeIsSaid) {
  SKIP_UNLESS_ROOT_ON_LINUX("Unix owners and sticky directories are Linux's");
  StickyDir d;
  const auto run = RunProgram(
      d.bbs, {.input = "y\n",
              .hook_at = "renameat2 done",
              .hook_action = AsNobody(d.bbs, "mv CALLSCRN.T00 stolen")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(SameBytes(kQuestion, run.out));
  EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning + ProgramText("files_moved"),
                        run.err));
  EXPECT_TRUE(
      SameBytes(Fixture("typical.CFG"), NewConfig(d.bbs / "CALLSCRN.CFG")));
  EXPECT_TRUE(
      SameBytes(kOldConfig, ReadFile(d.bbs / "stolen").value_or("(none)")));
  EXPECT_EQ(ListDir(d.bbs), (std::vector<std::string>{
                                "CALLSCRN.CFG", "PREFIXES.TXT", "stolen"}));
}

// The Sysop is nobody, who is not in the old file's group (4402): the new
// file cannot have that group, and would get the setgid directory's. Then
// it is refused, the old file kept, unless the old group's bits are the
// others' and no set-group-ID bit goes with them, so that no member of
// the new group may read or write what it could not before.
TEST(Replace, GroupThatCannotBeGivenGainsNoReader) {
  SKIP_UNLESS_ROOT_ON_LINUX("Unix groups are Linux's");
  constexpr gid_t kCrowd = 4400, kSecret = 4402;  // nobody is in neither
  struct Case {
    mode_t mode;
    bool replaced;
  };
  for (const Case& c :
       {Case{0640, false}, Case{02640, false}, Case{0604, false},
        Case{0644, true}, Case{0600, true}, Case{02600, false}}) {
    SCOPED_TRACE(c.mode);
    ScratchDir scratch;
    fs::permissions(scratch.path,
                    fs::perms::owner_all | fs::perms::others_exec);
    const fs::path bbs = scratch.path / "bbs";
    fs::create_directory(bbs);
    ASSERT_EQ(chown(bbs.c_str(), kOtherUser, kCrowd), 0);
    ASSERT_EQ(chmod(bbs.c_str(), 02775), 0);
    WriteFile(bbs / "PREFIXES.TXT", kTypicalInput);
    const fs::path config = bbs / "CALLSCRN.CFG";
    WriteFile(config, kOldConfig);
    ASSERT_EQ(chown(config.c_str(), kOtherUser, kSecret), 0);
    ASSERT_EQ(chmod(config.c_str(), c.mode), 0);
    const auto run =
        RunProgram(bbs, {.input = "y\n", .as_other_user = true, .umask = 022});
    struct stat after, directory;  // the run's user was given it, group too
    ASSERT_EQ(stat(config.c_str(), &after), 0);
    ASSERT_EQ(stat(bbs.c_str(), &directory), 0);
    if (c.replaced) {
      EXPECT_EQ(run.status, 0);
      EXPECT_TRUE(SameBytes(Fixture("typical.CFG"), NewConfig(config)));
      EXPECT_EQ(after.st_gid, directory.st_gid);
      EXPECT_EQ(after.st_mode & 07777, c.mode);
    } else {
      ExpectWriteFailed(run, bbs);
      EXPECT_EQ(after.st_gid, kSecret);
      EXPECT_EQ(after.st_mode & 07777, c.mode);
    }
    // A third user in the new file's group, for whom the old file was the
    // others': a reader now exactly where it was one before.
    const std::string third =
        "setpriv --reuid=4401 --regid=" + std::to_string(directory.st_gid) +
        " --clear-groups cat '" + config.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(third.c_str()) == 0, (c.mode & 04) != 0);
    EXPECT_EQ(ListDir(bbs), kBothFiles);
  }
}

// A BBS directory of nobody's holding the input, and a directory `where`
// (bbs itself or another) of nobody's, with nobody's old CALLSCRN.CFG in
// it when `old_file`.
struct NobodysBbs {
  ScratchDir scratch;
  fs::path bbs = scratch.path / "bbs";
  fs::path config;
  NobodysBbs(bool old_file, const char* where) {
    fs::permissions(scratch.path,
                    fs::perms::owner_all | fs::perms::others_exec);
    config = scratch.path / where / "CALLSCRN.CFG";
    fs::create_directories(bbs);
    fs::create_directories(config.parent_path());
    WriteFile(bbs / "PREFIXES.TXT", kTypicalInput);
    if (old_file) {
      WriteFile(config, kOldConfig);
      chown(config.c_str(), kOtherUser, kOtherUser);
    }
    chown(bbs.c_str(), kOtherUser, kOtherUser);
    chown(config.parent_path().c_str(), kOtherUser, kOtherUser);
  }
};

// Run by nobody, through a link into a directory that nobody may write
// and search but not read, so that it can be held only for lookups: the
// run cannot sync it, and does not call that a disk fault.
TEST(Replace, DirectoryThatCannotBeReadIsNoDiskFault) {
  SKIP_UNLESS_ROOT_ON_LINUX("Unix permission bits are Linux's");
  for (const bool old_file : {true, false}) {
    SCOPED_TRACE(old_file);
    NobodysBbs d(old_file, "conf");
    const fs::path& bbs = d.bbs;
    const fs::path& conf = d.config.parent_path();
    fs::create_symlink("../conf/CALLSCRN.CFG", bbs / "CALLSCRN.CFG");
    ASSERT_EQ(chmod(conf.c_str(), 0333), 0);
    const auto run = RunProgram(bbs, {.input = "y\n", .as_other_user = true});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(SameBytes(kQuestion + kDone, run.out));
    EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning, run.err));
    chmod(conf.c_str(), 0755);
    EXPECT_TRUE(
        SameBytes(Fixture("typical.CFG"), NewConfig(conf / "CALLSCRN.CFG")));
    EXPECT_EQ(ListDir(conf), std::vector<std::string>{"CALLSCRN.CFG"});
  }
}

// A current directory that nobody may write and search but not list: the
// question is asked only where a file stands, and either way the run
// writes the new file.
TEST(Replace, UnlistableCurrentDirectoryAsksOnlyAboutAFile) {
  SKIP_UNLESS_ROOT_ON_LINUX("Unix permission bits are Linux's");
  for (const bool old_file : {true, false}) {
    SCOPED_TRACE(old_file);
    NobodysBbs d(old_file, "bbs");
    const fs::path& bbs = d.bbs;
    ASSERT_EQ(chmod(bbs.c_str(), 0333), 0);
    const auto run = RunProgram(bbs, {.input = "y\n", .as_other_user = true});
    chmod(bbs.c_str(), 0755);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(SameBytes(old_file ? kQuestion + kDone : kDone, run.out));
    EXPECT_TRUE(SameBytes(kBanner + kTypicalWarning, run.err));
    EXPECT_TRUE(
        SameBytes(Fixture("typical.CFG"), NewConfig(bbs / "CALLSCRN.CFG")));
    EXPECT_EQ(ListDir(bbs), kBothFiles);
  }
}

// Where no old file stood, the new file gets what a file that any program
// opens with mode 0666 gets there: under a default ACL, its access ACL
// and mode, whatever the umask.
TEST(Replace, NewFileGetsWhatTheDefaultAclGivesAnyNewFile) {
  SKIP_UNLESS_LINUX_PROGRAM("ACLs are Linux's");
  // user::rwx user:nobody:rw- group::r-x mask::rwx other::r--
  const std::string acl = {2,  0,  0,  0,  1,  0,  7,  0,  -1, -1, -1,
                           -1, 2,  0,  6,  0,  -2, -1, 0,  0,  4,  0,
                           5,  0,  -1, -1, -1, -1, 16, 0,  7,  0,  -1,
                           -1, -1, -1, 32, 0,  4,  0,  -1, -1, -1, -1};
  for (const int mask : {022, 077}) {
    SCOPED_TRACE(mask);
    ScratchDir dir;
    WriteFile(dir.path / "PREFIXES.TXT", kTypicalInput);
    if (setxattr(dir.path.c_str(), "system.posix_acl_default", acl.data(),
                 acl.size(), 0) != 0) {
      SKIP_CANNOT_RUN_HERE(
          "the file system keeps no default ACL: " << std::strerror(errno));
    }
    const mode_t before = umask(static_cast<mode_t>(mask));
    const fs::path reference = dir.path / "reference";
    close(open(reference.c_str(), O_CREAT | O_WRONLY, 0666));
    umask(before);
    const auto run = RunProgram(dir.path, {.umask = mask});
    EXPECT_EQ(run.status, 0);
    const fs::path config = dir.path / "CALLSCRN.CFG";
    std::string got(256, '\0'), want(256, '\0');
    const ssize_t got_size = getxattr(config.c_str(), "system.posix_acl_access",
                                      got.data(), got.size());
    const ssize_t want_size = getxattr(
        reference.c_str(), "system.posix_acl_access", want.data(), want.size());
    ASSERT_GT(want_size, 0);
    EXPECT_EQ(got.substr(0, got_size < 0 ? 0 : got_size),
              want.substr(0, want_size));
    struct stat made, wanted;
    ASSERT_EQ(stat(config.c_str(), &made), 0);
    ASSERT_EQ(stat(reference.c_str(), &wanted), 0);
    EXPECT_EQ(made.st_mode, wanted.st_mode);
  }
}

// Every message of a replace that names files fits a console's 79
// columns, each line, even with the longest numbered names the run gives.
TEST(Replace, MessagesFitTheConsoleWithTheLongestNames) {
  for (const char* name : {"temporary_left", "name_left", "old_set_aside",
                           "files_moved", "not_durable"}) {
    SCOPED_TRACE(name);
    std::string text = ProgramText(name);
    for (std::size_t at; (at = text.find("00")) != std::string::npos;) {
      text.replace(at, 2, "99");
    }
    for (std::size_t start = 0, end; start < text.size(); start = end + 2) {
      end = text.find("\r\n", start);
      ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
      EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
    }
  }
}

}  // namespace
