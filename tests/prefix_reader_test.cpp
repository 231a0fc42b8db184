#include "input/prefix_reader.h"
#include "memory_input.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "byte_compare.h"
#include "input/keyword_map.h"
#include "input/piece_skip.h"
#include "stored_values.h"

namespace {

using Values = std::vector<std::string>;

// Expected contents of the map after reading; both PREFIX rows must hold
// `prefix`.
struct Lists {
  // The fields stand in map order, with the one `prefix` for rows 4 and 5. The designated
  // initializers in the tables must name them in this order; a list left out is expected to be
  // empty.
  Values thiscod, badcod, appcod, badpfx, prefix, badnum, pfxtyp;
};

struct Case {
  const char* name;
  std::string input;
  Lists lists;
  std::string warnings;  // exact bytes on standard error
};

// Expected once for each value cleaned, however many dashes it held: "5-5-5" gives one warning for
// each of the two PREFIX rows.
std::string Dash(int line) {
  return "Illegal dash character found and removed in line " +
         std::to_string(line) + "!\r\n";
}
std::string NoData(int line) {
  return "No data encountered after keyword in line " + std::to_string(line) +
         "!\r\n";
}
std::string Truncated(int line) {
  return "Data truncated in line " + std::to_string(line) + "!\r\n";
}

// Without the reset, values of an earlier text would remain in the map and count towards the
// capacities, and a second THISCOD would end the run.
void ReadText(const std::string& text) {
  pfx::ResetKeywordMap();
  pfx::InputFile input = pfx_test::InputFromString(text);
  pfx::ReadPrefixFile(input);
}

TEST(ReadPrefixFile, StoresCleanedValuesAndWarns) {
  const std::string x80(80, 'x');
  const std::string many_lines(40000, '\n');
  const Case cases[] = {
      {"typical run",
       "THISCOD 212\r\nPFXTYP 0\r\nPREFIX 555\r\nBADNUM 555-1234\r\n",
       {.thiscod = {"212"},
        .prefix = {"555"},
        .badnum = {"5551234"},
        .pfxtyp = {"0"}},
       Dash(4)},
      {"seven digits and LF kept whole",
       "BADNUM 5551234\n",
       {.badnum = {"5551234"}},
       ""},
      {"eight digits cut to seven",
       "BADNUM 55512345\n",
       {.badnum = {"5551234"}},
       Truncated(1)},
      {"eight characters without LF kept",
       "BADNUM 55512345",
       {.badnum = {"55512345"}},
       ""},
      {"PREFIX alone warns twice", "PREFIX\n", {}, NoData(1) + NoData(1)},
      {"keyword ends the file", "BADNUM", {}, NoData(1)},
      {"PREFIX dashes warn twice",
       "PREFIX 5-5-5\n",
       {.prefix = {"555"}},
       Dash(1) + Dash(1)},
      {"comment cut keeps trailing blank",
       "BADPFX 976 ; old\n",
       {.badpfx = {"976 "}},
       ""},
      {"hash starts a comment too", "BADPFX 976#x\n", {.badpfx = {"976"}}, ""},
      {"second blank stays in the value",
       "BADNUM  5551234\n",
       {.badnum = {" 555123"}},
       Truncated(1)},
      {"blanks only are stored", "BADCOD    \n", {.badcod = {"   "}}, ""},
      {"lower case keyword ignored", "badnum 5551234\n", {}, ""},
      {"any separator", "PREFIX=555\n", {.prefix = {"555"}}, ""},
      {"keyword anywhere in the line",
       "xyzAPPCOD 800\n",
       {.appcod = {"800"}},
       ""},
      {"two keywords in map order",
       "BADNUM 1 THISCOD 2\n",
       {.thiscod = {"2"}, .badnum = {"1 THISC"}},
       Truncated(1)},
      {"warnings in map order, not line order",
       "PFXTYP BADNUM 1-2 THISCOD\n",
       {.badnum = {"12 THIS"}, .pfxtyp = {"BADNUM "}},
       NoData(1) + Dash(1) + Truncated(1) + Dash(1) + Truncated(1)},
      {"the first of a keyword twice",
       "BADCOD 1 BADCOD 2\n",
       {.badcod = {"1 BADCO"}},
       Truncated(1)},
      {"100 characters are two lines",
       x80 + "BADNUM 55512345\nBADNUM 1-2\n",
       {.badnum = {"5551234", "12"}},
       Truncated(2) + Dash(3)},
      {"80 characters are two lines",
       x80 + "\nBADNUM 1-1\n",
       {.badnum = {"11"}},
       Dash(3)},
      {"comment cuts only its own piece",
       "#" + std::string(79, 'x') + "BADNUM 5551234\n",
       {.badnum = {"5551234"}},
       ""},
      {"dash alone is not stored",
       "BADNUM -\nBADNUM 5551234\n",
       {.badnum = {"5551234"}},
       Dash(1) + NoData(1)},
      {"dashes alone, twice for PREFIX",
       "PREFIX --\n",
       {},
       Dash(1) + NoData(1) + Dash(1) + NoData(1)},
      {"dash cut by a comment is not stored",
       "BADNUM -;x\n",
       {},
       Dash(1) + NoData(1)},
      {"dash and blank keep the blank",
       "BADNUM - \n",
       {.badnum = {" "}},
       Dash(1)},
      {"tabs are not printable",
       "THISCOD x\nBADNUM \t\t\n",
       {.thiscod = {"x"}},
       NoData(2)},
      {"CR inside a value dropped",
       "BADNUM 555\r1234\r\n",
       {.badnum = {"5551234"}},
       ""},
      {"Ctrl-Z ends the input",
       "BADNUM 5551234\n\x1A"
       "BADCOD 212\n",
       {.badnum = {"5551234"}},
       ""},
      {"NUL ends the content",
       std::string("BADNUM 555\0-12\n", 15),
       {.badnum = {"555"}},
       ""},
      {"minus sign of PFXTYP removed",
       "PFXTYP -3\n",
       {.pfxtyp = {"3"}},
       Dash(1)},
      {"empty file", "", {}, ""},
      {"comments only", "; comment\r\n# BADNUM 5551234\r\n", {}, ""},
      {"line numbers past 32767", many_lines + "BADNUM\n", {}, NoData(40001)},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStderr();
    ReadText(c.input);
    const std::string warnings = testing::internal::GetCapturedStderr();
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(pfx_test::SameBytes(c.warnings, warnings));
    const auto& map = pfx::KeywordMap;
    EXPECT_EQ(pfx_test::StoredValues(map[0]), c.lists.thiscod);
    EXPECT_EQ(pfx_test::StoredValues(map[1]), c.lists.badcod);
    EXPECT_EQ(pfx_test::StoredValues(map[2]), c.lists.appcod);
    EXPECT_EQ(pfx_test::StoredValues(map[3]), c.lists.badpfx);
    EXPECT_EQ(pfx_test::StoredValues(map[4]), c.lists.prefix);
    EXPECT_EQ(pfx_test::StoredValues(map[5]), c.lists.prefix);
    EXPECT_EQ(pfx_test::StoredValues(map[6]), c.lists.badnum);
    EXPECT_EQ(pfx_test::StoredValues(map[7]), c.lists.pfxtyp);
  }
}

TEST(ReadPrefixFile, CountsLines) {
  ReadText("A\nB\n");
  EXPECT_EQ(pfx::LineCount, 3);  // the final empty read counts
  ReadText("A\nB");
  // The count starts afresh with each reading; carried over from the first text it would be 5.
  EXPECT_EQ(pfx::LineCount, 2);
}

// The other tests address rows by number, 6 for BADNUM for example, so a change of order here
// changes what they check. PREFIX has two rows because its values go out under two headers.
TEST(KeywordMap, HasTheEightRowsInOutputOrder) {
  const char* rows[][2] = {
      {"THISCOD", "SystemAreaCode:"}, {"BADCOD", "NeverAreaCodes:"},
      {"APPCOD", "GoodAreaCodes:"},   {"BADPFX", "NeverPrefixes:"},
      {"PREFIX", "TollPrefixes:"},    {"PREFIX", "LocalPrefixes:"},
      {"BADNUM", "NeverNumbers:"},    {"PFXTYP", "PrefixType:"},
  };
  // The rows with room for one value are THISCOD and PFXTYP: a second value for either ends the
  // run.
  const int capacities[] = {1, 600, 600, 600, 600, 600, 600, 1};
  for (std::size_t i = 0; i < pfx::kKeywordCount; ++i) {
    EXPECT_STREQ(pfx::KeywordMap[i].keyword, rows[i][0]);
    EXPECT_STREQ(pfx::KeywordMap[i].header, rows[i][1]);
    EXPECT_EQ(pfx::KeywordMap[i].capacity, capacities[i]);
  }
}

TEST(ReadPrefixFileDeathTest, FullListEndsTheRun) {
  std::string six_hundred;
  for (int i = 0; i < 600; ++i) {
    // Seven digits and the line feed make eight characters, the most that is kept whole, so these
    // lines add no warnings to the output that the death test below compares exactly.
    six_hundred += "BADNUM " + std::to_string(1000000 + i) + "\r\n";
  }
  ReadText(six_hundred);
  // A list filled to its capacity is still accepted; it takes the 601st value to end the run.
  EXPECT_EQ(pfx::KeywordMap[6].count, 600);

  // The statement runs in a child process, so neither the exit nor the child's map affects this
  // one. The message must be all of standard error, and it has no line end.
  EXPECT_EXIT(ReadText(six_hundred + "BADNUM 5551234\r\n"),
              testing::ExitedWithCode(1),
              testing::Eq("Too many BADNUM in CBV prefix file!"));
  EXPECT_EXIT(ReadText("THISCOD 212\nBADNUM 1-2\nTHISCOD 313\n"),
              testing::ExitedWithCode(1),
              testing::Eq(Dash(2) + "Too many THISCOD in CBV prefix file!"));
  // The full-list check comes before the value is cleaned.
  EXPECT_EXIT(ReadText("PFXTYP 1\nPFXTYP -\n"), testing::ExitedWithCode(1),
              testing::Eq("Too many PFXTYP in CBV prefix file!"));
}

}  // namespace

namespace {

// All that a reading leaves behind, copied out of the globals so that two readings can be compared
// after the map has been reset.
struct Reading {
  std::vector<std::vector<std::string>> lists;
  long long lines;
  std::string warnings;
};

// The caller must reset the map beforehand, as the values are taken from whatever it holds
// afterwards. `reader` is any callable that takes just the input, which lets both readers share
// this function.
template <typename Reader>
Reading Collect(Reader reader, pfx::InputFile& input) {
  testing::internal::CaptureStderr();
  reader(input);
  Reading reading{{}, pfx::LineCount, testing::internal::GetCapturedStderr()};
  for (const pfx::KeywordEntry& entry : pfx::KeywordMap) {
    reading.lists.push_back(pfx_test::StoredValues(entry));
  }
  return reading;
}

// Every build of the skip compiled in, by name: one that this processor
// cannot run is skipped, saying so.
std::size_t SkipBuildCount() {
  std::size_t count = 0;
  pfx::SkipBuilds(&count);
  return count;
}

const pfx::SkipBuild& SkipBuildAt(std::size_t index) {
  std::size_t count = 0;
  return pfx::SkipBuilds(&count)[index];
}

class EverySkipBuild : public testing::TestWithParam<std::size_t> {};

INSTANTIATE_TEST_SUITE_P(ReadPrefixFile, EverySkipBuild,
                         testing::Range<std::size_t>(0, SkipBuildCount()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                           return std::string(SkipBuildAt(info.param).name);
                         });

// Gives the reference result: this reader takes no skip function and goes piece by piece.
Reading ReadPlain(const std::string& text) {
  pfx::ResetKeywordMap();
  pfx::InputFile input = pfx_test::InputFromString(text);
  return Collect(pfx::ReadPrefixFileByPieces, input);
}

// Reads `text` the fast way with `skip`, and the keyword lines' path when
// `keyword_lines` is set: from memory when `block_size` is
// 0, otherwise from a file through an input block of that many bytes, so
// that pieces run across many refills.
Reading ReadFast(const std::string& text, pfx::SkipFunction skip,
                 bool keyword_lines, std::size_t block_size) {
  const auto reader = [skip, keyword_lines](pfx::InputFile& input) {
    pfx::ReadPrefixFile(input, skip, keyword_lines);
  };
  pfx::ResetKeywordMap();
  if (block_size == 0) {
    pfx::InputFile input = pfx_test::InputFromString(text);
    return Collect(reader, input);
  }
  std::FILE* file = std::tmpfile();
  if (file == nullptr ||
      std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
      std::fflush(file) != 0) {
    ADD_FAILURE() << "no temporary file";
    return {};
  }
  const int fd = dup(fileno(file));
  lseek(fd, 0, SEEK_SET);
  std::vector<char> block(block_size);
  pfx::InputFile input =
      pfx::InputFromHandle(fd, pfx::Block{block.data(), block.size()});
  Reading reading = Collect(reader, input);
  close(fd);
  std::fclose(file);
  return reading;
}

// The fast reader, with each build of the skip and with and without the
// keyword lines' path, must do exactly what the plain one does, wherever a
// keyword, a line end, a carriage return or a cut falls against the
// 64-byte blocks of the mask loop, and against the refills of its input
// block.
TEST_P(EverySkipBuild, MatchesThePlainReaderAtEveryOffset) {
  const pfx::SkipBuild& build = SkipBuildAt(GetParam());
  if (build.skip == nullptr) {
    GTEST_SKIP() << build.name << ": a loop that this processor cannot run";
  }
  const std::vector<std::string> lines = {
      "BADNUM 555-1234\r\n",
      "x BAD\rNUM 5551234\r\n",
      "x BADNU\rM 5551234\r\n",
      "; comment with BADNUM 5551234 after the cut\r\n",
      "; a cut that ended with its piece\r\nx BADCOD 212 " +
          std::string(64, 'z') + "\r\n",
      "BADNIM 5551234 PREFIZ 555 THISCOT 212 BADNU\r\n",
      "APPCODE 800 BADPFXX 976 PFXTYP\r\n",
      "#" + std::string(79, 'c') + "BADCOD 212\r\n",
      ";" + std::string(90, 'C') + "PREFIX 5-5\r\n",
      std::string(78, 'x') + "\r\r\r\nBADCOD 212",
      std::string(79, 'z') + "\rBADCOD 1\r\n",
      "BADNUMBADNUM 1\r\n\r\nPREFIX\r\n",
      "ab\r\rcd" + std::string(70, 'y') + "\rPREFIX 555\r\n",
      std::string(74, 'y') + "BADNUM 1\r\n",
      std::string(600, '\r') + "BAD\rPFX 212\r\n" + std::string(600, '\r'),
      "x" + std::string(700, '\r') + "\n" + std::string(200, 'z') +
          "BADPFX 9\n",
      "BADNUM 1234567\r\nPREFIX 5 5\nBADCOD 12345678\r\nAPPCOD x\rY\r\n",
      "APPCOD 1\nBADNUM 1 PREFIX\r\nBADPFX \r\nBADPFX 9;\r\nPREFIX\t9\n",
  };
  for (std::size_t offset = 0; offset < 70; ++offset) {
    for (const std::string& line : lines) {
      SCOPED_TRACE(testing::Message() << offset << ": " << line);
      const std::string text = std::string(offset, 'p') + "\n" + line + line;
      const Reading plain = ReadPlain(text);
      for (const bool keyword_lines : {true, false}) {
        for (const std::size_t block_size : {0, 150, 1100}) {
          SCOPED_TRACE(testing::Message() << "keyword lines " << keyword_lines
                                          << ", block " << block_size);
          const Reading fast =
              ReadFast(text, build.skip, keyword_lines, block_size);
          EXPECT_EQ(fast.lists, plain.lists);
          EXPECT_EQ(fast.lines, plain.lines);
          EXPECT_TRUE(pfx_test::SameBytes(plain.warnings, fast.warnings));
        }
      }
    }
  }
}

// The keyword lines' path looks at a value's bytes by its size: a dash in
// any place of a value of any size must leave the line to the plain reader.
TEST(ReadPrefixFile, KeywordLinesLookAtEveryByteOfTheValue) {
  for (std::size_t size = 1; size <= pfx::kLongestValue; ++size) {
    for (std::size_t dash = 0; dash < size; ++dash) {
      std::string value(size, '7');
      value[dash] = '-';
      const std::string text =
          "BADNUM 1\r\nBADNUM " + value + "\r\nPREFIX " + value + "\n";
      SCOPED_TRACE(text);
      const Reading plain = ReadPlain(text);
      const Reading fast = ReadFast(text, pfx::SkipPiecesByBytes, true, 0);
      EXPECT_EQ(fast.lists, plain.lists);
      EXPECT_EQ(fast.lines, plain.lines);
      EXPECT_TRUE(pfx_test::SameBytes(plain.warnings, fast.warnings));
    }
  }
}

std::string EmptyDosLines(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    lines += "\r\n";
  }
  return lines;
}

// The skip's contract, for every build: from the start of a piece it
// passes over exactly the whole pieces that ReadLinePiece would cut there,
// none of which holds a keyword, and stops at the start of a piece that
// holds one or at the piece still open at the end of the bytes it is given.
TEST_P(EverySkipBuild, PassesOverWholePiecesWithoutAKeyword) {
  const pfx::SkipBuild& build = SkipBuildAt(GetParam());
  if (build.skip == nullptr) {
    GTEST_SKIP() << build.name << ": a loop that this processor cannot run";
  }
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t passed;  // pieces that every build must pass over
  };
  const std::string x79(79, 'x');
  const Case cases[] = {
      {"no keyword at all", "ab\r\ncd\nef\n", 3},
      {"a keyword in the third piece", "ab\ncd\nx BADNUM 1\nef\n", 2},
      {"a keyword after a cut is comment", "a;BADNUM 1\nPREFIX 5\n", 1},
      {"a keyword joined over a return", "a\nBAD\rNUM 1\n", 1},
      {"an 80-byte piece ends without a line feed", x79 + "y" + "BADCOD 1\n",
       1},
      {"an open piece at the end", "ab\ncd", 1},
      {"an open piece of capitals at the end", "ab\nPREFI", 1},
      {"a NUL cuts as ; does", std::string("a\0BADPFX 1\nb\n", 13), 2},
      {"runs of empty DOS lines",
       EmptyDosLines(300) + "\r\r\n" + EmptyDosLines(129) + "x BADNUM 1\n",
       430},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Padded so that the mask loop meets the pieces in its 64-byte steps.
    for (const std::string& padding : {std::string(), std::string(64, 'p')}) {
      const std::string bytes =
          padding + (padding.empty() ? "" : "\n") + c.bytes;
      const std::size_t passed = c.passed + (padding.empty() ? 0 : 1);
      const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
      {
        const pfx::SkippedPieces skipped =
            build.skip(begin, begin + bytes.size());
        // The pieces passed over are those that the cutter cuts before
        // the point where the skip resumes.
        pfx::InputFile input = pfx_test::InputFromString(bytes);
        pfx::LinePiece piece;
        std::size_t pieces = 0;
        while (input.position <
               static_cast<std::size_t>(skipped.resume - begin)) {
          pfx::ReadLinePiece(input, piece);
          ++pieces;
        }
        EXPECT_EQ(input.position,
                  static_cast<std::size_t>(skipped.resume - begin));
        EXPECT_EQ(skipped.count, pieces);
        EXPECT_EQ(skipped.count, passed);
      }
    }
  }
}

}  // namespace
