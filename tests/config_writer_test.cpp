/*
 * Runs the whole translation in memory, from prefix lines to the bytes of the configuration text,
 * and checks what comes out. Translate feeds text through the reader into the global keyword map,
 * which the writer then reads, so each run resets that map first. Some tests compare exact bytes,
 * with Block supplying the comment text between sections; others look only at line structure or at
 * which header appears. The rest fill the map by hand to test the type value alone, or give the
 * writer a sink that fails.
 */
#include "output/config_writer.h"
#include "memory_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "byte_compare.h"
#include "input/keyword_map.h"
#include "input/prefix_reader.h"
#include "memory_stream.h"
#include "output/comment_blocks.h"

namespace {

// Shared by Translate and Block, so anything a comment block takes from the date is equal on both
// sides of a comparison.
const pfx::DateTime kWhen = {.year = 1993, .month = 1, .day = 1, .weekday = 5};

std::string Translate(const std::string& prefixes) {
  // The map outlives a test; without the reset, lines read by an earlier one would show up in this
  // output.
  pfx::ResetKeywordMap();
  pfx::InputFile input = pfx_test::InputFromString(prefixes);
  pfx::ReadPrefixFile(input);
  pfx_test::MemoryStream stream;
  EXPECT_TRUE(pfx::WriteConfig(stream.file, kWhen));
  return pfx_test::CloseAndTake(stream);
}

// What stands before the section of map row `index`.
std::string Block(std::size_t index) {
  pfx_test::MemoryStream stream;
  EXPECT_TRUE(pfx::WriteCommentBlock(stream.file, index, kWhen));
  return pfx_test::CloseAndTake(stream);
}

// Every comment block, list header and list end of a translation, and the
// lists left out, against bytes written down once: data/every_section.CFG.
TEST(WriteConfig, WritesEverySectionWithItsBlankLines) {
  const std::string written =
      Translate("THISCOD 212\nPFXTYP 1\nPREFIX 976\nBADNUM 5551234\n");
  std::ifstream expected(PFXSHIFT_TEST_DATA "/every_section.CFG",
                         std::ios::binary);
  // Stops here if the file did not open; an empty expected string would otherwise give a
  // misleading mismatch.
  ASSERT_TRUE(expected);
  EXPECT_TRUE(pfx_test::SameBytes(
      std::string(std::istreambuf_iterator<char>(expected), {}), written));
}

// Sections follow the map's rows, not the input: BADPFX comes first here but is written fourth.
// Within a section the input order stays, 976 before 900, and the blank before ";x" survives as
// "976 ". A keyword without values still gets its header and blank lines. Block(4) is absent
// because, with no PFXTYP, the toll list is left out.
TEST(WriteConfig, KeepsBlanksAndOrderAndEndsWithTheLastList) {
  const std::string written = Translate(
      "BADPFX 976 ;x\nBADPFX 900\nBADCOD 212\nAPPCOD 800\nPREFIX 555\n");
  EXPECT_TRUE(
      pfx_test::SameBytes(Block(0) + "SystemAreaCode:\r\n\r\n\r\n" + Block(1) +
                              "NeverAreaCodes:\r\n212\r\n\r\n" + Block(2) +
                              "GoodAreaCodes:\r\n800\r\n\r\n" + Block(3) +
                              "NeverPrefixes:\r\n976 \r\n900\r\n\r\n" +
                              Block(5) + "LocalPrefixes:\r\n555\r\n\r\n" +
                              Block(6) + "NeverNumbers:\r\n\r\n\r\n",
                          written));
  EXPECT_EQ(written.find("PrefixType:"), std::string::npos);
}

TEST(WriteConfig, EveryOtherLineIsEmptyOrAComment) {
  const std::string written = Translate(
      "THISCOD 212\nBADCOD 900\nAPPCOD 800\nBADPFX 976\nPREFIX 555\n"
      "BADNUM 5551234\nPFXTYP 1\n");
  const std::vector<std::string> data = {"SystemAreaCode:",
                                         "NeverAreaCodes:",
                                         "GoodAreaCodes:",
                                         "NeverPrefixes:",
                                         "TollPrefixes:",
                                         "NeverNumbers:",
                                         "212",
                                         "900",
                                         "800",
                                         "976",
                                         "555",
                                         "5551234"};
  std::size_t start = 0;
  std::size_t data_lines = 0;
  while (start < written.size()) {
    const std::size_t end = written.find("\r\n", start);
    // Must end the test: with npos, end + 2 would wrap round to 1 and the loop would start over.
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
    const std::string line = written.substr(start, end - start);
    if (std::find(data.begin(), data.end(), line) != data.end()) {
      ++data_lines;
    } else {
      EXPECT_TRUE(line.empty() || line[0] == ';') << line;
      EXPECT_EQ(line.find('\n'), std::string::npos);
    }
    if (line.find("BadAreaCodes:") != std::string::npos) {
      EXPECT_EQ(line[0], ';') << "BadAreaCodes: only in comments";
    }
    start = end + 2;
  }
  EXPECT_EQ(data_lines, data.size());
}

// The result is the low 16 bits taken as signed: 65537 gives 1, 32768 gives -32768, and 99999999
// is 0x5F5E0FF, whose low part 0xE0FF is 57599 - 65536 = -7937. Leading blanks and trailing text
// are skipped; no digits gives 0.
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
      pfx::KeywordEntry& entry = pfx::KeywordMap[pfx::kPrefixTypeIndex];
      // Stored as the reader stores it: the line feed is the line end.
      std::string line = c.value;
      if (!line.empty() && line.back() == '\n') {
        line.pop_back();
      }
      line += "\r\n";
      std::memcpy(entry.lines, line.data(), line.size());
      // The size counts the CR LF: "1\n" is stored as three bytes.
      entry.size = line.size();
      entry.count = 1;
    }
    EXPECT_EQ(pfx::PrefixType(), c.type) << (c.value ? c.value : "(none)");
  }
}

// Any nonzero type selects the toll list, -3 included; 65536 counts as 0 because its low 16 bits
// are clear.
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
    // Keeps the translation's messages out of the test log; the captured text is dropped
    // unchecked.
    testing::internal::CaptureStderr();
    const std::string written = Translate(c.line + "PREFIX 555\n");
    testing::internal::GetCapturedStderr();
    // Both names stand in the comment text; only one as a header line.
    EXPECT_NE(written.find("\r\n" + std::string(c.written) + "\r\n555\r\n\r\n"),
              std::string::npos)
        << c.line;
    EXPECT_EQ(written.find("\r\n" + std::string(c.left_out) + "\r\n"),
              std::string::npos)
        << c.line;
  }
}

// The sink refuses every chunk, and the failure must show both in the return value and in the
// output's own flag.
TEST(WriteConfig, ReportsAFailedWrite) {
  const auto refuse = [](void*, const char*, std::size_t) { return false; };
  pfx::TextOutput full;
  char buffer[512];
  pfx::OutputToSink(full, refuse, nullptr, {buffer, sizeof buffer});
  pfx::ResetKeywordMap();
  // The comment text alone fills the buffer, so the failure shows at once.
  EXPECT_FALSE(pfx::WriteConfig(full, kWhen));
  EXPECT_TRUE(full.failed);
}

}  // namespace
