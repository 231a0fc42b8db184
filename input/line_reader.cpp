#include "input/line_reader.h"

#include <cstring>

namespace pfx {

const char kCutBytes[3] = {';', '#', '\0'};

namespace {

InputFile EmptyInput() {
  InputFile input;
  std::memset(&input, 0, sizeof input);
  input.handle = kNoHandle;
  return input;
}

// Ends the data at hand at its first Ctrl-Z, if it holds one.
void StopAtCtrlZ(InputFile& input) {
  const void* found = std::memchr(input.data + input.position, kCtrlZ,
                                  input.length - input.position);
  if (found != nullptr) {
    input.length =
        static_cast<std::size_t>(static_cast<const char*>(found) - input.data);
    input.ctrl_z = true;
  }
}

// The bytes of `text` before the first `byte` of its first `size`.
inline std::size_t Before(const char* text, char byte, std::size_t size) {
  const void* found = std::memchr(text, byte, size);
  return found != nullptr
             ? static_cast<std::size_t>(static_cast<const char*>(found) - text)
             : size;
}

}  // namespace

const unsigned char* PieceEndPastReturns(const unsigned char* p,
                                         const unsigned char* end,
                                         std::size_t kept) {
  // Each return lets the piece reach further.
  for (;;) {
    const std::size_t span = PieceSpan(p, end, kept);
    std::size_t dropped = 0;
    const unsigned char* r = p;
    const unsigned char* const last = p + span;
    while ((r = static_cast<const unsigned char*>(std::memchr(
                r, '\r', static_cast<std::size_t>(last - r)))) != nullptr) {
      ++dropped;
      ++r;
    }
    if (dropped == 0) {
      return PieceEndPastPlain(p, end, kept);
    }
    kept += span - dropped;
    p = last;
    const void* line_feed = std::memchr(p, '\n', PieceSpan(p, end, kept));
    if (line_feed != nullptr) {
      return static_cast<const unsigned char*>(line_feed) + 1;
    }
  }
}

bool RefillInput(InputFile& input) {
  // After a read error nothing more is read: what came after it could
  // only be the rest of a broken input.
  if (input.handle == kNoHandle || input.ctrl_z || input.read_error) {
    input.position = input.length;
    return false;
  }
  const long got = ReadSome(input.handle, input.block.bytes, input.block.size);
  input.data = input.block.bytes;
  input.position = 0;
  input.length = got > 0 ? static_cast<std::size_t>(got) : 0;
  input.read_error = got < 0;
  StopAtCtrlZ(input);
  return input.length > 0;
}

InputFile InputFromHandle(Handle handle, Block block) {
  InputFile input = EmptyInput();
  input.handle = handle;
  input.block = block;
  input.data = block.bytes;
  return input;
}

InputFile InputFromHandle(Handle handle) {
  return InputFromHandle(handle, InputBlock());
}

InputFile InputFromText(const char* text, std::size_t size) {
  InputFile input = EmptyInput();
  input.data = text;
  input.length = size;
  StopAtCtrlZ(input);
  return input;
}

bool StartsWithUtf16Mark(InputFile& input) {
  if (input.position == input.length) {
    RefillInput(input);
  }
  if (input.length - input.position < 2) {
    return false;
  }
  const unsigned char first =
      static_cast<unsigned char>(input.data[input.position]);
  const unsigned char second =
      static_cast<unsigned char>(input.data[input.position + 1]);
  return (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
}

void ReadLinePiece(InputFile& input, LinePiece& piece) {
  // By the C library's searches and copies, which an old PC runs as
  // string instructions, not at ten instructions a byte.
  char* out = piece.text;
  for (;;) {
    if (input.position == input.length && !RefillInput(input)) {
      input.at_end = true;
      break;
    }
    const unsigned char* p;
    const unsigned char* end;
    UnreadBytes(input, &p, &end);
    const unsigned char* const piece_end =
        PieceEnd(p, end, static_cast<std::size_t>(out - piece.text));
    const unsigned char* const stop = piece_end != nullptr ? piece_end : end;
    // The bytes up to there, less their carriage returns.
    while (p != stop) {
      const void* dropped =
          std::memchr(p, '\r', static_cast<std::size_t>(stop - p));
      const unsigned char* const kept =
          dropped != nullptr ? static_cast<const unsigned char*>(dropped)
                             : stop;
      std::memcpy(out, p, static_cast<std::size_t>(kept - p));
      out += kept - p;
      p = kept == stop ? stop : kept + 1;
    }
    ResumeInputAt(input, stop);
    if (piece_end != nullptr) {
      break;
    }
  }
  *out = '\0';
  piece.length = static_cast<std::size_t>(out - piece.text);
  // The content ends at the first cut: each cut byte looked for only
  // before the first of those before it.
  static_assert(sizeof kCutBytes == 3, "three cut bytes");
  piece.content =
      Before(piece.text, kCutBytes[2],
             Before(piece.text, kCutBytes[1],
                    Before(piece.text, kCutBytes[0], piece.length)));
}

}  // namespace pfx
