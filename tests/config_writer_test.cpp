#include "output/config_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "byte_compare.h"
#include "input/keyword_map.h"
#include "input/prefix_reader.h"
#include "memory_stream.h"

namespace {

std::string Translate(const std::string& prefixes) {
  pfx::ResetKeywordMap();
  pfx::InputFile input = pfx::InputFromText(prefixes);
  pfx::ReadPrefixFile(input);
  pfx_test::MemoryStream stream;
  EXPECT_TRUE(pfx::WriteConfig(stream.file));
  return pfx_test::CloseAndTake(stream);
}

TEST(WriteConfig, WritesEverySectionWithItsBlankLines) {
  const std::string written =
      Translate("THISCOD 212\nPFXTYP 1\nPREFIX 976\nBADNUM 5551234\n");
  EXPECT_TRUE(
      pfx_test::SameBytes("SystemAreaCode:\r\n212\r\n\r\n"
                          "NeverAreaCodes:\r\n\r\n\r\n"
                          "GoodAreaCodes:\r\n\r\n\r\n"
                          "NeverPrefixes:\r\n\r\n\r\n"
                          "TollPrefixes:\r\n976\r\n\r\n"
                          "NeverNumbers:\r\n5551234\r\n\r\n",
                          written));
}

TEST(WriteConfig, KeepsBlanksAndOrderAndEndsWithTheLastList) {
  const std::string written = Translate(
      "BADPFX 976 ;x\nBADPFX 900\nBADCOD 212\nAPPCOD 800\nPREFIX 555\n");
  EXPECT_TRUE(
      pfx_test::SameBytes("SystemAreaCode:\r\n\r\n\r\n"
                          "NeverAreaCodes:\r\n212\r\n\r\n"
                          "GoodAreaCodes:\r\n800\r\n\r\n"
                          "NeverPrefixes:\r\n976 \r\n900\r\n\r\n"
                          "LocalPrefixes:\r\n555\r\n\r\n"
                          "NeverNumbers:\r\n\r\n\r\n",
                          written));
  EXPECT_EQ(written.find("PrefixType:"), std::string::npos);
}

TEST(PrefixType, ReadsLow16BitsOfTheDecimalValue) {
  struct Case {
    const char* value;  // nullptr: no PFXTYP value at all
    int type;
  };
  const Case cases[] = {
      {nullptr, 0},
      {"1\n", 1},
      {"32767", 32767},
      {"  +12abc", 12},
      {"\t7", 7},
      {"0\n", 0},
      {"x", 0},
      {"   \n", 0},
      {"65536", 0},
      {"32768", -32768},
      {"65537", 1},
      {"-3", -3},
      {"99999999", -7937},
  };
  for (const Case& c : cases) {
    pfx::ResetKeywordMap();
    if (c.value != nullptr) {
      pfx::KeywordMap[pfx::kPrefixTypeIndex].values.push_back(c.value);
    }
    EXPECT_EQ(pfx::PrefixType(), c.type) << (c.value ? c.value : "(none)");
  }
}

TEST(WriteConfig, ChoosesTheTollListOnlyForAPositiveType) {
  struct Case {
    std::string line;
    const char* written;
    const char* left_out;
  };
  const Case cases[] = {
      {"PFXTYP 1\n", "TollPrefixes:", "LocalPrefixes:"},
      {"PFXTYP -3\n", "TollPrefixes:", "LocalPrefixes:"},
      {"PFXTYP 0\n", "LocalPrefixes:", "TollPrefixes:"},
      {"PFXTYP 65536\n", "LocalPrefixes:", "TollPrefixes:"},
      {"", "LocalPrefixes:", "TollPrefixes:"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    const std::string written = Translate(c.line + "PREFIX 555\n");
    testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find(std::string(c.written) + "\r\n555\r\n\r\n"),
              std::string::npos)
        << c.line;
    EXPECT_EQ(written.find(c.left_out), std::string::npos) << c.line;
  }
}

TEST(WriteConfig, ReportsAFailedWrite) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  std::setvbuf(full, nullptr, _IONBF, 0);
  pfx::ResetKeywordMap();
  EXPECT_FALSE(pfx::WriteConfig(full));
  std::fclose(full);
}

}  // namespace
