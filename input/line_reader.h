// The input file as DOS text, and the one place where it is cut into line
// pieces of at most 80 bytes: ReadLinePiece.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "diagnostics/diagnostics.h"
#include "platform/platform.h"

namespace pfx {

// Longest line piece, its line feed included.
inline constexpr std::size_t kPieceLength = 80;

// What a byte is to the cutting of pieces: a line feed ends a piece, a
// carriage return is dropped from it, and a cut (";", "#" or NUL) ends
// its content, the text that is matched. A Ctrl-Z ends the data itself.
enum class PieceByte : unsigned char { kText, kLineFeed, kReturn, kCut };
inline constexpr std::string_view kCutBytes(";#\0", 3);
inline constexpr char kCtrlZ = 0x1A;
inline constexpr std::array<PieceByte, 256> kPieceBytes = [] {
  std::array<PieceByte, 256> kinds{};
  kinds['\n'] = PieceByte::kLineFeed;
  kinds['\r'] = PieceByte::kReturn;
  for (const char cut : kCutBytes) {
    kinds[static_cast<unsigned char>(cut)] = PieceByte::kCut;
  }
  return kinds;
}();

// An input opened for reading. The bytes come from `handle` through
// `block`, or, when `handle` is kNoHandle, from a text held in memory.
struct InputFile {
  Handle handle = kNoHandle;
  std::span<char> block;       // where reads from `handle` go
  const char* data = nullptr;  // the bytes at hand: `block`, or the text
  std::size_t position = 0;    // next unread byte of data
  std::size_t length = 0;      // bytes of data at hand
  bool at_end = false;         // a read found the end, a Ctrl-Z or an error
  bool read_error = false;     // the end came from a read error
  bool ctrl_z = false;         // data stops at a Ctrl-Z: nothing follows
};

// One line piece: its bytes, carriage returns dropped, and a terminator.
struct LinePiece {
  char text[kPieceLength + 1];
  std::size_t length;
  std::size_t content;  // bytes before the first cut, or `length`
};

// Returns an input that reads `handle` through `block`, by default the
// system's input block. The handle stays the caller's to close.
InputFile InputFromHandle(Handle handle);
InputFile InputFromHandle(Handle handle, std::span<char> block);

// Returns an input that reads `text`, which must outlive it.
InputFile InputFromText(std::string_view text);

// Makes more data of `input` available when all of it has been used:
// refills the block from the file, from its start. False when there is no
// more data: at the end of the file, a Ctrl-Z or a read error, after which
// nothing more is read.
bool RefillInput(InputFile& input);

// True when the data starts with a UTF-16 byte-order mark (FF FE or
// FE FF): text saved as "Unicode", whose NUL bytes would cut every line.
// Reads the first block if nothing is at hand yet; reading goes on from
// the first byte.
bool StartsWithUtf16Mark(InputFile& input);

// True once a read has found the end of the data. Like the C library's end
// of file, it is set by the read that finds the end, not before it.
bool AtEndOfInput(const InputFile& input);

// Cuts the next line piece into `piece`: bytes up to and including a line
// feed, at most kPieceLength of them, carriage returns dropped and not
// counted, and notes where its content ends. An empty piece when nothing
// is left.
void ReadLinePiece(InputFile& input, LinePiece& piece);

// The next line piece as a new heap string, empty when nothing is left.
OwnedText ReadLineDup(InputFile& input);

}  // namespace pfx
