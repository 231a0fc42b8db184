/*
 * Checks the program's messages and the small formatter beneath them. Warnings are captured from
 * standard error, fatal messages are checked in death tests, which run the call in a child process
 * and compare its whole output and exit status. Format and Reference turn a result into one
 * string, so that the formatter can be compared with the C library's in length and text at once.
 */
#include "diagnostics/diagnostics.h"
#include "diagnostics/format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "byte_compare.h"

namespace {

TEST(ErrorAndContinue, EndsEveryWarningLine) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"Data truncated in line 3!", "Data truncated in line 3!\r\n"},
      {"ends with its own\n", "ends with its own\r\n"},
      {"a\nb", "a\r\nb"},  // a line feed anywhere: no line end added
      {"", "\r\n"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    pfx::ErrorAndContinue("%s", c.text);
    EXPECT_TRUE(
        pfx_test::SameBytes(c.written, testing::internal::GetCapturedStderr()));
  }
}

// The text of a string that the routines returned, released.
std::string Taken(char* text) {
  // The copy has to come first, since the text is gone after FreeText.
  const std::string copy = text;
  pfx::FreeText(text);
  return copy;
}

TEST(SprintDup, FormatsIntoAStringOfExactLength) {
  EXPECT_EQ(Taken(pfx::SprintDup("Open failed on file: %s", "PREFIXES.TXT")),
            "Open failed on file: PREFIXES.TXT");
  // A percent sign inside an argument is plain text; only the format string is interpreted.
  EXPECT_EQ(Taken(pfx::SprintDup("%02d:%s", 7, "100%")), "07:100%");
  // The work buffer bounds every message.
  const std::string long_text(5000, 'x');
  EXPECT_EQ(Taken(pfx::SprintDup("%s", long_text.c_str())),
            std::string(pfx::kWorkBufferSize - 1, 'x'));
}

TEST(StrDupOrDie, CopiesEveryByteAndTheTerminator) {
  char* copy = pfx::StrDupOrDie("a\tb\n");
  // Five bytes are compared, so the terminator after the four characters is checked too.
  EXPECT_EQ(std::string(copy, 5), std::string("a\tb\n\0", 5));
  pfx::FreeText(copy);
  char* block = pfx::MallocOrDie(81);
  // The block must come back filled with zeros, not just allocated.
  EXPECT_EQ(std::count(block, block + 81, '\0'), 81);
  pfx::FreeText(block);
}

// Unlike ErrorAndContinue, ErrorAndDie adds no line end to a message without one; it still turns a
// line feed into CR LF.
TEST(DiagnosticsDeathTest, FatalMessagesAreExactAndEndWithStatus1) {
  EXPECT_EXIT(pfx::ErrorAndDie("%s", "Open failed on file: X"),
              testing::ExitedWithCode(1),
              testing::Eq("Open failed on file: X"));
  EXPECT_EXIT(pfx::ErrorAndDie("%s", "100% sure\n"), testing::ExitedWithCode(1),
              testing::Eq("100% sure\r\n"));
  EXPECT_EXIT(pfx::MallocOrDie(SIZE_MAX), testing::ExitedWithCode(1),
              testing::Eq("Out of memory.\r\n"));
}

// Each routine names itself in the message, and even ErrorAndContinue ends the run when it cannot
// format its text.
TEST(DiagnosticsDeathTest, FormattingProblemsEndTheRun) {
  // A wide string, which the program's own formatting does not take,
  // makes it fail.
  const wchar_t* bad = L"\x100";
  EXPECT_EXIT(pfx::ErrorAndDie("%ls", bad), testing::ExitedWithCode(1),
              testing::Eq("ErrorAndDie problem.\r\n"));
  EXPECT_EXIT(pfx::ErrorAndContinue("%ls", bad), testing::ExitedWithCode(1),
              testing::Eq("ErrorAndContinue problem.\r\n"));
  EXPECT_EXIT(pfx::SprintDup("%ls", bad), testing::ExitedWithCode(1),
              testing::Eq("SprintDup problem.\r\n"));
}

}  // namespace

namespace {

std::string Format(const char* format, ...) {
  char buffer[64];
  std::va_list args;
  va_start(args, format);
  const int length = pfx::FormatText(buffer, sizeof buffer, format, args);
  va_end(args);
  // The length is the uncut one: 100 characters give "100:" and the 63 that fit in the buffer with
  // its terminator.
  return length < 0 ? "(error)" : std::to_string(length) + ":" + buffer;
}

std::string Reference(const char* format, ...) {
  char buffer[64];
  std::va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return std::to_string(length) + ":" + buffer;
}

TEST(FormatText, AgreesWithTheCLibraryOnWhatTheProgramUses) {
  const std::string long_text(100, 'y');
  EXPECT_EQ(Format("in line %lld!", 40001LL),
            Reference("in line %lld!", 40001LL));
  // The lowest value is written as a difference because 9223372036854775808 does not fit in a long
  // long.
  EXPECT_EQ(Format("%lld", -9223372036854775807LL - 1),
            Reference("%lld", -9223372036854775807LL - 1));
  EXPECT_EQ(
      Format("%s %s %02d %02d:%02d:%02d %4d", "Fri", "Mar", 5, 9, 7, 2, 1993),
      Reference("%s %s %02d %02d:%02d:%02d %4d", "Fri", "Mar", 5, 9, 7, 2,
                1993));
  // Widths are minimums: 123 and 99999 come out whole, -12 gets one blank in front, and -3 already
  // fills two places.
  EXPECT_EQ(
      Format("%02d|%4d|%4d|%02d|%d", 123, 99999, -12, -3, -2147483647),
      Reference("%02d|%4d|%4d|%02d|%d", 123, 99999, -12, -3, -2147483647));
  EXPECT_EQ(Format("Too many %s in CBV prefix file!", "BADNUM"),
            Reference("Too many %s in CBV prefix file!", "BADNUM"));
  // Cut to the buffer, with the whole length still returned.
  EXPECT_EQ(Format("%s", long_text.c_str()),
            Reference("%s", long_text.c_str()));
}

TEST(FormatText, RefusesWhatItDoesNotKnow) {
  // Even "%%" is refused, so a literal percent sign has to come in through an argument. The
  // refusal must come before the argument is read: the 1 passed here is no pointer for "%5s" and
  // no double for "%f".
  for (const char* format :
       {"%ls", "%f", "100%", "%lllld", "%u", "%c", "%%", "%-4d", "%*d", "%.2s",
        "%ld", "%zu", "%i", "%5s"}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(Format(format, 1), "(error)");
  }
}

}  // namespace
