// Reads the input file as DOS text in line pieces of at most 80 bytes.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "diagnostics/diagnostics.h"
#include "platform/platform.h"

namespace pfx {

// Longest line piece, its line feed included.
inline constexpr std::size_t kPieceLength = 80;

// An input opened for reading. The bytes come from `handle` through
// `block`, or, when `handle` is kNoHandle, from a text held in memory.
struct InputFile {
  Handle handle = kNoHandle;
  std::span<char> block;       // where reads from `handle` go
  const char* data = nullptr;  // the bytes at hand: `block`, or the text
  std::size_t position = 0;    // next unread byte of data
  std::size_t length = 0;      // bytes of data at hand
  bool atEnd = false;          // a read found the end, a Ctrl-Z or an error
  bool readError = false;      // the end came from a read error
  bool ctrlZ = false;          // data stops at a Ctrl-Z: nothing follows
};

// One line piece: its bytes, carriage returns dropped, and a terminator.
struct LinePiece {
  char text[kPieceLength + 1];
  std::size_t length;
};

// Returns an input that reads `handle` through the system's input block.
// The handle stays the caller's to close.
InputFile InputFromHandle(Handle handle);

// Returns an input that reads `text`, which must outlive it.
InputFile InputFromText(std::string_view text);

// Makes more data of `input` available when all of it has been used:
// refills the block from the file. False when there is no more data, at
// the end of the file, a Ctrl-Z or a read error.
bool RefillInput(InputFile& input);

// Like RefillInput, but the last `keep` bytes of the data at hand stay at
// hand in front of what is read: afterwards they are the first `keep`
// bytes of the data, and the position is just past them. False when no
// byte followed them. `keep` is at most half the size of the input block.
bool RefillInputKeeping(InputFile& input, std::size_t keep);

// True when the data starts with a UTF-16 byte-order mark (FF FE or
// FE FF): text saved as "Unicode", whose NUL bytes would cut every line.
// Reads the first block if nothing is at hand yet; reading goes on from
// the first byte.
bool StartsWithUtf16Mark(InputFile& input);

// True once a read has found the end of the data. Like the C library's end
// of file, it is set by the read that finds the end, not before it.
bool AtEndOfInput(const InputFile& input);

// Reads the next line piece into `piece`: bytes up to and including a line
// feed, at most kPieceLength of them, carriage returns dropped and not
// counted. A Ctrl-Z byte ends the data. An empty piece when nothing is
// left.
void ReadLinePiece(InputFile& input, LinePiece& piece);

// The next line piece as a new heap string, empty when nothing is left.
OwnedText ReadLineDup(InputFile& input);

}  // namespace pfx
