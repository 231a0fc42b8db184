// Runs the built program in a fresh directory and checks the exact bytes of
// its standard output, standard error and CALLSCRN.CFG, and its status.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "blackbox_common.h"
#include "byte_compare.h"
#include "program_runner.h"

namespace {

using pfx_test::ReadFile;
using pfx_test::RunOptions;
using pfx_test::RunProgram;
using pfx_test::SameBytes;
using pfx_test::ScratchDir;
using pfx_test::WriteFile;
using namespace pfx_test;

// What CALLSCRN.CFG must hold after the run.
enum class Config { kAbsent, kOld, kTypical };

struct Case {
  const char* name;
  std::vector<std::string> args;
  std::optional<std::string> prefixes;  // PREFIXES.TXT, if present
  bool old_config;                      // CALLSCRN.CFG present beforehand
  std::optional<std::string> answer;    // standard input; none: /dev/null
  std::string out;
  std::string err;
  int status;
  Config config;
  bool unreadable_input = false;  // standard input fails every read
};

std::vector<Case> Cases() {
  const std::string question_done = kQuestion + kDone;
  const std::string question_abort = kQuestion + kAborted;
  const std::string typical_err = kBanner + kTypicalWarning;
  // "THISCOD 212" and a line end, saved as UTF-16 ("Unicode") both ways.
  std::string little_endian = "\xFF\xFE";
  std::string big_endian = "\xFE\xFF";
  for (const char c : std::string("THISCOD 212\r\n")) {
    little_endian += {c, '\0'};
    big_endian += {'\0', c};
  }
  const std::string utf16_refused =
      kBanner +
      "Unicode (UTF-16) text in file: PREFIXES.TXT; save it as plain text.\r\n";
  return {
      {"any argument gives the usage",
       {"/?"},
       kTypicalInput,
       false,
       {},
       kUsage,
       kBanner,
       0,
       Config::kAbsent},
      {"several arguments",
       {"a", "b"},
       std::nullopt,
       true,
       {},
       kUsage,
       kBanner,
       0,
       Config::kOld},
      {"missing input",
       {},
       std::nullopt,
       false,
       {},
       "",
       kBanner + "Open failed on file: PREFIXES.TXT",
       1,
       Config::kAbsent},
      {"missing input leaves the old file",
       {},
       std::nullopt,
       true,
       {"y\n"},
       "",
       kBanner + "Open failed on file: PREFIXES.TXT",
       1,
       Config::kOld},
      {"fatal input asks nothing",
       {},
       "THISCOD 212\r\nTHISCOD 313\r\n",
       true,
       {"y\n"},
       "",
       kBanner + "Too many THISCOD in CBV prefix file!",
       1,
       Config::kOld},
      {"typical run",
       {},
       kTypicalInput,
       false,
       {},
       kDone,
       typical_err,
       0,
       Config::kTypical},
      {"yes",
       {},
       kTypicalInput,
       true,
       {"y\n"},
       question_done,
       typical_err,
       0,
       Config::kTypical},
      {"upper-case yes with CR LF",
       {},
       kTypicalInput,
       true,
       {"Y\r\n"},
       question_done,
       typical_err,
       0,
       Config::kTypical},
      {"yes please",
       {},
       kTypicalInput,
       true,
       {"yes please\n"},
       question_done,
       typical_err,
       0,
       Config::kTypical},
      {"y without a line end",
       {},
       kTypicalInput,
       true,
       {"y"},
       question_done,
       typical_err,
       0,
       Config::kTypical},
      {"CR before y is dropped",
       {},
       kTypicalInput,
       true,
       {"\ry\n"},
       question_done,
       typical_err,
       0,
       Config::kTypical},
      {"no",
       {},
       kTypicalInput,
       true,
       {"n\n"},
       question_abort,
       typical_err,
       0,
       Config::kOld},
      {"upper-case no",
       {},
       kTypicalInput,
       true,
       {"N\n"},
       question_abort,
       typical_err,
       0,
       Config::kOld},
      {"ok is no yes",
       {},
       kTypicalInput,
       true,
       {"ok\n"},
       question_abort,
       typical_err,
       0,
       Config::kOld},
      {"empty line",
       {},
       kTypicalInput,
       true,
       {"\r\n"},
       question_abort,
       typical_err,
       0,
       Config::kOld},
      {"end of input",
       {},
       kTypicalInput,
       true,
       {""},
       question_abort,
       typical_err,
       0,
       Config::kOld},
      {"no standard input at all",
       {},
       kTypicalInput,
       true,
       std::nullopt,
       question_abort,
       typical_err,
       0,
       Config::kOld},
      {"Ctrl-Z ends the answer",
       {},
       kTypicalInput,
       true,
       {"\x1Ay\n"},
       question_abort,
       typical_err,
       0,
       Config::kOld},
      {"an answer that cannot be read is no refusal",
       {},
       kTypicalInput,
       true,
       std::nullopt,
       kQuestion,
       typical_err + "Aborting translation: the answer could not be read.\r\n",
       1,
       Config::kOld,
       true},
      {"UTF-16 input asks nothing and keeps the old file",
       {},
       little_endian,
       true,
       {"y\n"},
       "",
       utf16_refused,
       1,
       Config::kOld},
      {"big-endian UTF-16 input writes nothing",
       {},
       big_endian,
       false,
       {},
       "",
       utf16_refused,
       1,
       Config::kAbsent},
  };
}

TEST(Blackbox, RunsAsTheSysopSeesIt) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    if (c.unreadable_input && UnderDos()) {
      continue;  // DOSBox's launcher reads standard input from a file
    }
    ScratchDir dir;
    if (c.prefixes) {
      WriteFile(dir.path / "PREFIXES.TXT", *c.prefixes);
    }
    if (c.old_config) {
      WriteFile(dir.path / "CALLSCRN.CFG", kOldConfig);
    }
    const auto run =
        RunProgram(dir.path, {.args = c.args,
                              .input = c.answer,
                              .unreadable_input = c.unreadable_input});
    EXPECT_TRUE(SameBytes(c.out, run.out)) << "standard output";
    EXPECT_TRUE(SameBytes(c.err, run.err)) << "standard error";
    EXPECT_EQ(run.status, c.status);
    const auto config = ReadFile(dir.path / "CALLSCRN.CFG");
    switch (c.config) {
      case Config::kAbsent:
        EXPECT_FALSE(config.has_value());
        break;
      case Config::kOld:
        EXPECT_TRUE(SameBytes(kOldConfig, config.value_or("(none)")));
        break;
      case Config::kTypical:
        EXPECT_TRUE(SameBytes(Fixture("typical.CFG"),
                              MaskTimeStamp(config.value_or(""))));
        break;
    }
  }
}

TEST(Blackbox, MessagesKeepTheirOrderOnOneStream) {
  ScratchDir dir;
  WriteFile(dir.path / "PREFIXES.TXT", kTypicalInput);
  WriteFile(dir.path / "CALLSCRN.CFG", kOldConfig);
  const auto run = RunProgram(dir.path, {.input = "y\r\n", .merged = true});
  EXPECT_TRUE(
      SameBytes(kBanner + kTypicalWarning + kQuestion + kDone, run.out));
  EXPECT_EQ(run.status, 0);
}

TEST(Blackbox, ValueEmptyAfterItsDashesIsNotWritten) {
  ScratchDir dir;
  WriteFile(dir.path / "PREFIXES.TXT",
            "BADNUM -\r\nBADNUM 5551234\r\nPREFIX --\r\n");
  const auto run = RunProgram(dir.path, {});
  EXPECT_TRUE(SameBytes(
      kBanner + "Illegal dash character found and removed in line 1!\r\n"
                "No data encountered after keyword in line 1!\r\n"
                "Illegal dash character found and removed in line 3!\r\n"
                "No data encountered after keyword in line 3!\r\n"
                "Illegal dash character found and removed in line 3!\r\n"
                "No data encountered after keyword in line 3!\r\n",
      run.err));
  EXPECT_EQ(run.status, 0);
  // The local list stays empty; the never-dial list holds the one number.
  EXPECT_TRUE(SameBytes(
      Fixture("dashes.CFG"),
      MaskTimeStamp(ReadFile(dir.path / "CALLSCRN.CFG").value_or(""))));
}

// Past January 2038, where a 32-bit time ends, the time stamp goes on.
TEST(Blackbox, TimeStampAfter2038) {
  if (UnderEmulator()) {
    GTEST_SKIP() << "the clock is preloaded into a Linux program";
  }
  OldConfigDir setup;
  const auto run =
      RunProgram(setup.dir.path, {.input = "y\n", .clock_after_2038 = true});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(kQuestion + kDone, run.out));
  const std::string config =
      ReadFile(setup.dir.path / "CALLSCRN.CFG").value_or("");
  EXPECT_NE(config.find("\r\n; Generated by PFXCONV, Sun Jan 01 00:00:00 "
                        "2040\r\n\r\n"),
            std::string::npos);
  EXPECT_TRUE(SameBytes(Fixture("typical.CFG"), MaskTimeStamp(config)));
}

}  // namespace
