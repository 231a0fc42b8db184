// Reads the input file as DOS text in line pieces of at most 80 bytes.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace pfx {

// Longest line piece, its line feed included.
inline constexpr std::size_t kPieceLength = 80;

// An input opened for reading. The bytes come from `file` through `buffer`,
// or, when `file` is null, from `buffer` alone (a text held in memory).
struct InputFile {
  std::FILE* file = nullptr;
  std::vector<char> buffer;
  std::size_t position = 0;  // next unread byte of buffer
  std::size_t length = 0;    // bytes of buffer that hold data
  bool atEnd = false;        // a read found the end, a Ctrl-Z or a read error
  bool readError = false;    // the end came from a read error
  bool ctrlZ = false;        // buffer's data stops at a Ctrl-Z: nothing follows
};

// Returns an input that reads `file`, which stays the caller's to close.
InputFile InputFromFile(std::FILE* file);

// Returns an input that reads a copy of `text`.
InputFile InputFromText(std::string_view text);

// True once a read has found the end of the data. Like the C library's end
// of file, it is set by the read that finds the end, not before it.
bool AtEndOfInput(const InputFile& input);

// Returns the next line piece: bytes up to and including a line feed, at
// most kPieceLength of them, carriage returns dropped and not counted. A
// Ctrl-Z byte ends the data. Returns an empty string when nothing is left.
std::string ReadLineDup(InputFile& input);

// Returns an empty string with room for a whole line piece.
std::string NewLineBuffer();

// ReadLineDup into `piece`, reusing its storage: reading a whole file this
// way allocates once, not once a line. `piece` must come from
// NewLineBuffer, so that filling it never allocates.
void ReadLinePiece(InputFile& input, std::string& piece);

}  // namespace pfx
