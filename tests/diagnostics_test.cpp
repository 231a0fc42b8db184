#include "driver/diagnostics.h"

#include <gtest/gtest.h>

#include <cstdint>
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

TEST(SprintDup, FormatsIntoAStringOfExactLength) {
  EXPECT_EQ(pfx::SprintDup("Open failed on file: %s", "PREFIXES.TXT"),
            "Open failed on file: PREFIXES.TXT");
  EXPECT_EQ(pfx::SprintDup("%02d:%s", 7, "100%"), "07:100%");
  // The work buffer bounds every message.
  const std::string long_text(5000, 'x');
  EXPECT_EQ(pfx::SprintDup("%s", long_text.c_str()),
            std::string(pfx::kWorkBufferSize - 1, 'x'));
}

TEST(StrDupOrDie, CopiesEveryByte) {
  const std::string text("a\0b\n", 4);
  EXPECT_EQ(pfx::StrDupOrDie(text), text);
  EXPECT_EQ(pfx::MallocOrDie(81).size(), 81u);
}

TEST(DiagnosticsDeathTest, FatalMessagesAreExactAndEndWithStatus1) {
  EXPECT_EXIT(pfx::ErrorAndDie("%s", "Open failed on file: X"),
              testing::ExitedWithCode(1),
              testing::Eq("Open failed on file: X"));
  EXPECT_EXIT(pfx::ErrorAndDie("%s", "100% sure\n"), testing::ExitedWithCode(1),
              testing::Eq("100% sure\r\n"));
  EXPECT_EXIT(pfx::MallocOrDie(SIZE_MAX), testing::ExitedWithCode(1),
              testing::Eq("Out of memory.\r\n"));
}

TEST(DiagnosticsDeathTest, FormattingProblemsEndTheRun) {
  // A wide character that the C locale cannot convert makes the C
  // library's formatting fail.
  const wchar_t* bad = L"\x100";
  EXPECT_EXIT(pfx::ErrorAndDie("%ls", bad), testing::ExitedWithCode(1),
              testing::Eq("ErrorAndDie problem.\r\n"));
  EXPECT_EXIT(pfx::ErrorAndContinue("%ls", bad), testing::ExitedWithCode(1),
              testing::Eq("ErrorAndContinue problem.\r\n"));
  EXPECT_EXIT(pfx::SprintDup("%ls", bad), testing::ExitedWithCode(1),
              testing::Eq("SprintDup problem.\r\n"));
}

}  // namespace
