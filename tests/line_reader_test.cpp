#include "input/line_reader.h"
#include "memory_input.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Reads pieces the way the prefix reader does: the end test before each
// read, so a final line feed is followed by one empty piece.
std::vector<std::string> Pieces(pfx::InputFile& input) {
  std::vector<std::string> pieces;
  pfx::LinePiece piece;
  while (!pfx::AtEndOfInput(input)) {
    pfx::ReadLinePiece(input, piece);
    // The length is passed along because a piece may hold NUL bytes: "A\0B\n" must come back as
    // four characters.
    pieces.emplace_back(piece.text, piece.length);
  }
  return pieces;
}

// The piece rule itself: where a piece ends from a place `kept` bytes into
// it, or that it runs on past the bytes given (-1).
TEST(PieceEnd, EndsAfterTheLineFeedOrTheEightiethByteKept) {
  std::string x_and_cr;
  for (int i = 0; i < 80; ++i) {
    x_and_cr += "x\r";
  }
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t kept;
    long end;
  };
  const Case cases[] = {
      {"a line feed ends it", "ab\ncd", 0, 3},
      {"open at the end", "ab", 0, -1},
      {"nothing at hand", "", 0, -1},
      {"80 bytes", std::string(80, 'x') + "yz", 0, 80},
      {"a return is not kept", std::string(79, 'x') + "\r\n", 0, 81},
      {"a return after the 80th byte", std::string(80, 'x') + "\r\n", 0, 80},
      {"returns let it reach further", x_and_cr, 0, 159},
      {"many returns, then a line feed", std::string(700, '\r') + "\nx", 0,
       701},
      {"78 kept before", "abc\n", 78, 2},
      {"79 kept before, then CR LF", "\r\nx", 79, 2},
      {"an empty DOS line", "\r\n\r\n", 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* begin = reinterpret_cast<const unsigned char*>(c.bytes.data());
    const unsigned char* end =
        pfx::PieceEnd(begin, begin + c.bytes.size(), c.kept);
    EXPECT_EQ(end == nullptr ? -1 : end - begin, c.end);
  }
}

TEST(ReadLinePiece, SplitsDosTextIntoPieces) {
  const std::string x79(79, 'x'), x80(80, 'x'), x20(20, 'x');
  std::string x80_with_cr;
  // 160 bytes but only 80 stored characters, so the piece is full just before the line feed, which
  // becomes a piece of its own.
  for (int i = 0; i < 80; ++i) {
    x80_with_cr += "x\r";
  }
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"empty file", "", {""}},
      {"last line ended", "A\n", {"A\n", ""}},
      {"last line unended", "A", {"A"}},
      {"CR LF", "A\r\nB\r\n", {"A\n", "B\n", ""}},
      {"CR inside a line", "12\r3\n", {"123\n", ""}},
      {"lone CR is no line end", "A\rB", {"AB"}},
      {"Ctrl-Z ends the data",
       "A\n\x1A"
       "B\n",
       {"A\n", ""}},
      {"Ctrl-Z mid line",
       "AB\x1A"
       "C\n",
       {"AB"}},
      {"79 characters and LF fit", x79 + "\n", {x79 + "\n", ""}},
      {"80 characters leave the LF", x80 + "\n", {x80, "\n", ""}},
      {"100 characters", x80 + x20, {x80, x20}},
      {"CR not counted", x80_with_cr + "\n", {x80, "\n", ""}},
      {"NUL kept", std::string("A\0B\n", 4), {std::string("A\0B\n", 4), ""}},
  };
  for (const Case& c : cases) {
    pfx::InputFile input = pfx_test::InputFromString(c.text);
    EXPECT_EQ(Pieces(input), c.pieces) << c.name;
  }
}

TEST(ReadLinePiece, ReadsAFileAcrossBufferRefills) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::string expected_last;
  const int lines = 20000;  // about 200 kB: several refills
  for (int i = 0; i < lines; ++i) {
    std::fprintf(file, "line %05d\r\n", i);
  }
  std::fflush(file);
  // The duplicate shares its file offset with the stream, which stands at the end after writing,
  // hence the rewind. Without the flush before it, the last lines could still sit in the stream's
  // buffer.
  const int fd = dup(fileno(file));
  lseek(fd, 0, SEEK_SET);
  pfx::InputFile input = pfx::InputFromHandle(fd);
  const std::vector<std::string> pieces = Pieces(input);
  close(fd);
  std::fclose(file);
  ASSERT_EQ(pieces.size(), static_cast<std::size_t>(lines) + 1);
  EXPECT_EQ(pieces[0], "line 00000\n");
  EXPECT_EQ(pieces[lines - 1], "line 19999\n");
  EXPECT_EQ(pieces[lines], "");
  EXPECT_FALSE(input.read_error);
}

TEST(ReadLinePiece, StopsAtAReadError) {
  // Reading a directory fails on Linux with EISDIR.
  const int fd =
      open(std::filesystem::temp_directory_path().string().c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  pfx::InputFile input = pfx::InputFromHandle(fd);
  // A failed read yields the same single empty piece as an empty file; read_error alone tells them
  // apart.
  EXPECT_EQ(Pieces(input), std::vector<std::string>{""});
  EXPECT_TRUE(pfx::AtEndOfInput(input));
  EXPECT_TRUE(input.read_error);
  close(fd);
}

}  // namespace
