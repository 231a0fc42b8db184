// Runs the built program in a fresh directory and checks the exact bytes of
// its standard output, standard error and CALLSCRN.CFG, and its status.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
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

// A row names only the fields that it sets; the others are as here.
struct Case {
  // The name also becomes part of the test's name through TestName, so it must still differ from
  // the other rows' names after that conversion.
  const char* name;
  std::vector<std::string> args;
  // None means that the file is not created at all, which is what the missing-input rows rely on;
  // an empty string would create an empty file instead.
  std::optional<std::string> prefixes;  // PREFIXES.TXT, if present
  bool old_config = false;              // CALLSCRN.CFG present beforehand
  // None and an empty string are separate set-ups, though both leave the program without an
  // answer, and the rows expect both to end in the abort text with status 0.
  std::optional<std::string> answer;    // standard input; none: /dev/null
  std::string out;
  std::string err;
  int status = 0;
  // A row that sets old_config must set this as well, since the default demands that no file is
  // there after the run.
  Config config = Config::kAbsent;
  bool unreadable_input = false;  // standard input fails every read
};

// Builds the table that BlackboxCases runs, one program run per row. With good input and an old
// file, the rows fix how an answer is judged: carriage returns are dropped, then the first
// character decides. "\ry" and "yes please" therefore replace the file, while "ok", an empty line
// and a Ctrl-Z before the y keep it. A refusal is a normal end with status 0; input that is
// missing, fatal or UTF-16, or an answer that cannot be read, gives status 1.
std::vector<Case> Cases() {
  const std::string question_done = kQuestion + kDone;
  const std::string question_abort = kQuestion + kAborted;
  // Rows that end in a refusal expect this text too, because the input is read and its warning is
  // given before the question is asked.
  const std::string typical_err = kBanner + kTypicalWarning;
  // "THISCOD 212" and a line end, saved as UTF-16 ("Unicode") both ways.
  std::string little_endian = "\xFF\xFE";
  // The two leading bytes are the byte order mark, here high byte first; the little-endian text
  // starts with the same two bytes swapped.
  std::string big_endian = "\xFE\xFF";
  // Each of the 13 characters becomes two bytes, so either text is 28 bytes long with its mark. T,
  // for example, becomes 54 00 in the first and 00 54 in the second.
  for (const char c : std::string("THISCOD 212\r\n")) {
    // The braces append a list of exactly two characters. Appending a C string would stop at the
    // zero byte and lose it.
    little_endian += {c, '\0'};
    big_endian += {'\0', c};
  }
  const std::string utf16_refused =
      kBanner +
      "Unicode (UTF-16) text in file: PREFIXES.TXT; save it as plain text.\r\n";
  return {
      {.name = "any argument gives the usage",
       .args = {"/?"},
       .prefixes = kTypicalInput,
       .out = kUsage,
       .err = kBanner},
      {.name = "several arguments",
       .args = {"a", "b"},
       .old_config = true,
       .out = kUsage,
       .err = kBanner,
       .config = Config::kOld},
      {.name = "missing input",
       .err = kBanner + "Open failed on file: PREFIXES.TXT",
       .status = 1},
      {.name = "missing input leaves the old file",
       .old_config = true,
       .answer = {"y\n"},
       .err = kBanner + "Open failed on file: PREFIXES.TXT",
       .status = 1,
       .config = Config::kOld},
      {.name = "fatal input asks nothing",
       .prefixes = "THISCOD 212\r\nTHISCOD 313\r\n",
       .old_config = true,
       .answer = {"y\n"},
       .err = kBanner + "Too many THISCOD in CBV prefix file!",
       .status = 1,
       .config = Config::kOld},
      {.name = "typical run",
       .prefixes = kTypicalInput,
       .out = kDone,
       .err = typical_err,
       .config = Config::kTypical},
      {.name = "yes",
       .prefixes = kTypicalInput,
       .old_config = true,
       .answer = {"y\n"},
       .out = question_done,
       .err = typical_err,
       .config = Config::kTypical},
      {.name = "upper-case yes with CR LF",
       .prefixes = kTypicalInput,
       .old_config = true,
       .answer = {"Y\r\n"},
       .out = question_done,
       .err = typical_err,
       .config = Config::kTypical},
      {.name = "yes please",
       .prefixes = kTypicalInput,
       .old_config = true,
       .answer = {"yes please\n"},
       .out = question_done,
       .err = typical_err,
       .config = Config::kTypical},
      {.name = "y without a line end",
       .prefixes = kTypicalInput,
       .old_config = true,
       .answer = {"y"},
       .out = question_done,
       .err = typical_err,
       .config = Config::kTypical},
      {.name = "CR before y is dropped",
       .prefixes = kTypicalInput,
       .old_config = true,
       .answer = {"\ry\n"},
       .out = question_done,
       .err = typical_err,
       .config = Config::kTypical},
      {.name = "no",
       .prefixes = kTypicalInput,
       .old_config = true,
       .answer = {"n\n"},
       .out = question_abort,
       .err = typical_err,
       .config = Config::kOld},
      {.name = "upper-case no",
       .prefixes = kTypicalInput,
       .old_config = true,
       .answer = {"N\n"},
       .out = question_abort,
       .err = typical_err,
       .config = Config::kOld},
      {.name = "ok is no yes",
       .prefixes = kTypicalInput,
       .old_config = true,
       .answer = {"ok\n"},
       .out = question_abort,
       .err = typical_err,
       .config = Config::kOld},
      {.name = "empty line",
       .prefixes = kTypicalInput,
       .old_config = true,
       .answer = {"\r\n"},
       .out = question_abort,
       .err = typical_err,
       .config = Config::kOld},
      {.name = "end of input",
       .prefixes = kTypicalInput,
       .old_config = true,
       .answer = {""},
       .out = question_abort,
       .err = typical_err,
       .config = Config::kOld},
      {.name = "no standard input at all",
       .prefixes = kTypicalInput,
       .old_config = true,
       .answer = std::nullopt,
       .out = question_abort,
       .err = typical_err,
       .config = Config::kOld},
      {.name = "Ctrl-Z ends the answer",
       .prefixes = kTypicalInput,
       .old_config = true,
       .answer = {"\x1Ay\n"},
       .out = question_abort,
       .err = typical_err,
       .config = Config::kOld},
      {.name = "an answer that cannot be read is no refusal",
       .prefixes = kTypicalInput,
       .old_config = true,
       .answer = std::nullopt,
       .out = kQuestion,
       .err = typical_err +
              "Aborting translation: the answer could not be read.\r\n",
       .status = 1,
       .config = Config::kOld,
       .unreadable_input = true},
      {.name = "UTF-16 input asks nothing and keeps the old file",
       .prefixes = little_endian,
       .old_config = true,
       .answer = {"y\n"},
       .err = utf16_refused,
       .status = 1,
       .config = Config::kOld},
      {.name = "big-endian UTF-16 input writes nothing",
       .prefixes = big_endian,
       .err = utf16_refused,
       .status = 1},
  };
}

// Shows a case by its name where a check fails.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class BlackboxCases : public ::testing::TestWithParam<Case> {};

// Sets up the directory from the row, runs the program once, then compares both streams, the
// status and the file. The checks are EXPECTs, so one failing run reports all its differences
// together.
TEST_P(BlackboxCases, RunsAsTheSysopSeesIt) {
  const Case& c = GetParam();
  // The row needs reads that fail, not merely an empty input: it expects status 1, where an input
  // at its end gives an ordinary refusal with status 0.
  if (c.unreadable_input && UnderDos()) {
    SKIP_NOT_FOR_THIS_SYSTEM(
        "DOSBox's launcher reads standard input from a file");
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
  // The result stays optional so that a file that was never written can be told from one that is
  // empty.
  const auto config = ReadFile(dir.path / "CALLSCRN.CFG");
  switch (c.config) {
    case Config::kAbsent:
      EXPECT_FALSE(config.has_value());
      break;
    case Config::kOld:
      // A file that has vanished is compared as the text "(none)", so it shows up as a readable
      // mismatch.
      EXPECT_TRUE(SameBytes(kOldConfig, config.value_or("(none)")));
      break;
    case Config::kTypical:
      // The time stamp changes from run to run, so it is masked before the comparison with the
      // stored file.
      EXPECT_TRUE(SameBytes(Fixture("typical.CFG"),
                            MaskTimeStamp(config.value_or(""))));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Each, BlackboxCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // Googletest allows only letters, digits and underscores in these
                           // names, while the rows' names hold spaces and hyphens.
                           return TestName(info.param.name);
                         });

// Separate captures cannot show how the two streams interleave. With both merged into run.out, the
// banner and warning from standard error must come before the question and the closing text from
// standard output, so text held back in a buffer would fail here.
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
  // No old file exists in this directory, so no question comes up and the run needs no answer.
  const auto run = RunProgram(dir.path, {});
  EXPECT_TRUE(SameBytes(
      kBanner + "Illegal dash character found and removed in line 1!\r\n"
                "No data encountered after keyword in line 1!\r\n"
                "Illegal dash character found and removed in line 3!\r\n"
                "No data encountered after keyword in line 3!\r\n"
                "Illegal dash character found and removed in line 3!\r\n"
                "No data encountered after keyword in line 3!\r\n",
      run.err));
  // Lines without a value are only warned about; they do not make the run fail.
  EXPECT_EQ(run.status, 0);
  // The local list stays empty; the never-dial list holds the one number.
  EXPECT_TRUE(SameBytes(
      Fixture("dashes.CFG"),
      MaskTimeStamp(ReadFile(dir.path / "CALLSCRN.CFG").value_or(""))));
}

// Past January 2038, where a 32-bit time ends, the time stamp goes on.
TEST(Blackbox, TimeStampAfter2038) {
  if (!TestsALinuxProgram()) {
    SKIP_NOT_FOR_THIS_SYSTEM("the clock is preloaded into a Linux program");
  }
  // The test writes no files itself: the input and the old file that lead to the question come
  // with this set-up.
  OldConfigDir setup;
  const auto run =
      RunProgram(setup.dir.path, {.input = "y\n", .clock_after_2038 = true});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(SameBytes(kQuestion + kDone, run.out));
  const std::string config =
      ReadFile(setup.dir.path / "CALLSCRN.CFG").value_or("");
  // This looks at the raw text, because masking would hide the date. The start of 2040 is
  // 2208988800 seconds after 1970 in UTC, above the signed 32-bit limit of 2147483647. The day has
  // two digits, and an empty line must follow.
  EXPECT_NE(config.find("\r\n; Generated by PFXCONV, Sun Jan 01 00:00:00 "
                        "2040\r\n\r\n"),
            std::string::npos);
  // Apart from the stamp, the late clock must change nothing in the file.
  EXPECT_TRUE(SameBytes(Fixture("typical.CFG"), MaskTimeStamp(config)));
}

}  // namespace
