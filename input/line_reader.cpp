#include "input/line_reader.h"

#include <cstring>

namespace pfx {

namespace {

struct PieceBytes {
  unsigned char of[256];  // a PieceByte for each byte
};

PieceBytes MakePieceBytes() {
  PieceBytes kinds;
  for (int c = 0; c < 256; ++c) {
    kinds.of[c] =
        static_cast<unsigned char>(PieceByteOf(static_cast<unsigned char>(c)));
  }
  return kinds;
}

const PieceBytes kPieceBytes = MakePieceBytes();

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

}  // namespace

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

bool AtEndOfInput(const InputFile& input) {
  return input.at_end;
}

void UnreadBytes(const InputFile& input, const unsigned char** next,
                 const unsigned char** end) {
  const unsigned char* data =
      reinterpret_cast<const unsigned char*>(input.data);
  *next = data + input.position;
  *end = data + input.length;
}

void ResumeInputAt(InputFile& input, const unsigned char* resume) {
  input.position = static_cast<std::size_t>(
      resume - reinterpret_cast<const unsigned char*>(input.data));
}

void ReadLinePiece(InputFile& input, LinePiece& piece) {
  char* out = piece.text;
  char* const full = piece.text + kPieceLength;
  const char* cut = nullptr;
  while (out != full) {
    if (input.position == input.length && !RefillInput(input)) {
      input.at_end = true;
      break;
    }
    // The bytes at hand, as far as the piece can reach; a carriage return,
    // which is dropped and not counted, lets it reach one byte further.
    const char* p = input.data + input.position;
    const char* const end = input.data + input.length;
    const std::size_t at_hand = static_cast<std::size_t>(end - p);
    const std::size_t room = static_cast<std::size_t>(full - out);
    const char* limit = p + (at_hand < room ? at_hand : room);
    bool line_feed = false;
    while (p != limit) {
      const char c = *p++;
      const unsigned char kind = kPieceBytes.of[static_cast<unsigned char>(c)];
      if (kind == kPieceText) {
        *out++ = c;
        continue;
      }
      if (kind == kPieceReturn) {
        limit += limit != end ? 1 : 0;
        continue;
      }
      if (kind == kPieceCut && cut == nullptr) {
        cut = out;
      }
      *out++ = c;
      if (kind == kPieceLineFeed) {
        line_feed = true;
        break;
      }
    }
    input.position = static_cast<std::size_t>(p - input.data);
    if (line_feed) {
      break;
    }
  }
  *out = '\0';
  piece.length = static_cast<std::size_t>(out - piece.text);
  piece.content = cut != nullptr ? static_cast<std::size_t>(cut - piece.text)
                                 : piece.length;
}

}  // namespace pfx
