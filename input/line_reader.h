// The input file as DOS text, and the one place where it is cut into line
// pieces of at most 80 bytes: ReadLinePiece.
#pragma once

#include <string.h>

#include <cstddef>

#include "platform/platform.h"

namespace pfx {

// Longest line piece, its line feed included.
const std::size_t kPieceLength = 80;

// A cut (";", "#" or NUL) ends a piece's content, the text that is
// matched; a Ctrl-Z ends the data itself.
extern const char kCutBytes[3];
const char kCtrlZ = 0x1A;

// The piece rule, the one place that says where a line piece ends: after
// its line feed, or after its kPieceLength-th byte kept, carriage returns
// being dropped and not counted. From `p`, `kept` bytes into a piece, each
// routine returns where the piece ends, or nullptr when it goes on past
// `end`, reading no byte outside [p, end). It looks at the PieceSpan bytes
// from `p`: up to its last byte if none is dropped, no further than `end`.
inline std::size_t PieceSpan(const unsigned char* p, const unsigned char* end,
                             std::size_t kept) {
  std::size_t span = kPieceLength - kept;
  if (static_cast<std::size_t>(end - p) < span) {
    span = static_cast<std::size_t>(end - p);
  }
  return span;
}
// When the look holds no line feed and no return.
inline const unsigned char* PieceEndPastPlain(const unsigned char* p,
                                              const unsigned char* end,
                                              std::size_t kept) {
  const std::size_t span = PieceSpan(p, end, kept);
  return span == kPieceLength - kept ? p + span : nullptr;
}
// When the look holds no line feed.
const unsigned char* PieceEndPastReturns(const unsigned char* p,
                                         const unsigned char* end,
                                         std::size_t kept);
// Inline, as an old PC runs the search as one string instruction, where a
// call costs more; PieceSpan written out, as its compiler inlines one level.
inline const unsigned char* PieceEnd(const unsigned char* p,
                                     const unsigned char* end,
                                     std::size_t kept) {
  std::size_t span = kPieceLength - kept;
  if (static_cast<std::size_t>(end - p) < span) {
    span = static_cast<std::size_t>(end - p);
  }
  // A line feed in the look ends the piece, whatever returns are before it.
  const void* line_feed = memchr(p, '\n', span);
  if (line_feed != nullptr) {
    return static_cast<const unsigned char*>(line_feed) + 1;
  }
  return PieceEndPastReturns(p, end, kept);
}

// An input opened for reading. The bytes come from `handle` through
// `block`, or, when `handle` is kNoHandle, from a text held in memory.
// Only the routines below change it.
struct InputFile {
  Handle handle;
  Block block;           // where reads from `handle` go
  const char* data;      // the bytes at hand: `block`, or the text
  std::size_t position;  // next unread byte of data
  std::size_t length;    // bytes of data at hand
  bool at_end;           // a read found the end, a Ctrl-Z or an error
  bool read_error;       // the end came from a read error
  bool ctrl_z;           // data stops at a Ctrl-Z: nothing follows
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
InputFile InputFromHandle(Handle handle, Block block);

// Returns an input that reads the `size` bytes of `text`, which must
// outlive it.
InputFile InputFromText(const char* text, std::size_t size);

// Once all data of `input` is used, refills the block from the file, from
// its start. False when there is no more data: at the end of the file, a
// Ctrl-Z or a read error, after which nothing more is read.
bool RefillInput(InputFile& input);

// True when the data starts with a UTF-16 byte-order mark (FF FE or FE FF):
// text saved as "Unicode", whose NUL bytes would cut every line. Reads the
// first block if nothing is at hand; reading goes on from the first byte.
bool StartsWithUtf16Mark(InputFile& input);

// True once a read has found the end of the data. Like the C library's end
// of file, it is set by the read that finds the end, not before it.
inline bool AtEndOfInput(const InputFile& input) {
  return input.at_end;
}

// The bytes at hand that are not read yet: from `*next` up to `*end`.
inline void UnreadBytes(const InputFile& input, const unsigned char** next,
                        const unsigned char** end) {
  const unsigned char* data =
      reinterpret_cast<const unsigned char*>(input.data);
  *next = data + input.position;
  *end = data + input.length;
}

// Passes over the bytes at hand up to `resume`, which the skip found to
// start a piece.
inline void ResumeInputAt(InputFile& input, const unsigned char* resume) {
  input.position = static_cast<std::size_t>(
      resume - reinterpret_cast<const unsigned char*>(input.data));
}

// Cuts the next line piece into `piece`, as the piece rule says, carriage
// returns dropped, and notes where its content ends. An empty piece when
// nothing is left.
void ReadLinePiece(InputFile& input, LinePiece& piece);

}  // namespace pfx
