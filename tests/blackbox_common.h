// What the black-box tests expect the program to say, and their fixtures.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "program_runner.h"

// A case is skipped for one of two reasons, each said at the front of its
// message, which tests/run_suite.sh reads: the case is not for the system
// whose program is run here, under an emulator; or it is, but this
// machine cannot run it (it needs root, say), which fails the workflow.
#define SKIP_NOT_FOR_THIS_SYSTEM(why) \
  GTEST_SKIP() << "not for this system: " << why
#define SKIP_CANNOT_RUN_HERE(why) GTEST_SKIP() << "cannot run here: " << why

// Skips a test of the Linux file system where the program is another
// system's, run under its emulator, saying why.
#define SKIP_UNLESS_LINUX_PROGRAM(why) \
  do {                                 \
    if (!TestsALinuxProgram()) {       \
      SKIP_NOT_FOR_THIS_SYSTEM(why);   \
    }                                  \
  } while (false)

// Skips a test that another user must take part in: it needs root, to be
// that user and to own files as either.
#define SKIP_UNLESS_ROOT_ON_LINUX(why)                            \
  do {                                                            \
    SKIP_UNLESS_LINUX_PROGRAM(why);                               \
    if (geteuid() != 0) {                                         \
      SKIP_CANNOT_RUN_HERE("needs root, to act as another user"); \
    }                                                             \
  } while (false)

namespace pfx_test {

// The program's text `name` of tests/data/program_texts.sh, with the line
// number `line` in place of its %d, if any.
std::string ProgramText(const std::string& name, int line = 0);

inline const std::string kBanner = ProgramText("banner");
inline const std::string kUsage = ProgramText("usage");
inline const std::string kQuestion = ProgramText("question");
inline const std::string kAborted = ProgramText("aborted");
inline const std::string kDone = ProgramText("done_line");

// The typical run: four lines, the last with a dash in its number.
inline const std::string kTypicalInput =
    "THISCOD 212\r\nPFXTYP 0\r\nPREFIX 555\r\nBADNUM 555-1234\r\n";
inline const std::string kTypicalWarning = ProgramText("dash_warning", 4);
inline const std::string kOldConfig = "SystemAreaCode:\r\n999\r\n\r\n";

inline const std::string kWriteFailed = ProgramText("write_failed");
inline const std::string kTemporaryLeft = ProgramText("temporary_left");
inline const std::vector<std::string> kBothFiles = {"CALLSCRN.CFG",
                                                    "PREFIXES.TXT"};

// A directory holding the typical input and an old configuration.
struct OldConfigDir {
  ScratchDir dir;
  OldConfigDir();
};

// Checks a run that had to give up writing: the question was asked, no
// success line, the old file unchanged and nothing but `names` left in
// `dir`.
void ExpectWriteFailed(const RunResult& run, const std::filesystem::path& dir,
                       const std::vector<std::string>& names = kBothFiles);

// The generated-by line carries the time of the run: replaced by a fixed
// mark when, and only when, it has the form of a time stamp.
std::string MaskTimeStamp(std::string config);

// The bytes of tests/data/<name>.
std::string Fixture(const std::string& name);

// A case's `name` as a test's name: letters, digits and underscores.
std::string TestName(const char* name);

}  // namespace pfx_test
