#include "input/line_reader.h"

#include <algorithm>
#include <cstring>

namespace pfx {

namespace {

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
  const long got =
      ReadSome(input.handle, input.block.data(), input.block.size());
  input.data = input.block.data();
  input.position = 0;
  input.length = got > 0 ? static_cast<std::size_t>(got) : 0;
  input.read_error = got < 0;
  StopAtCtrlZ(input);
  return input.length > 0;
}

InputFile InputFromHandle(Handle handle, std::span<char> block) {
  InputFile input;
  input.handle = handle;
  input.block = block;
  input.data = block.data();
  return input;
}

InputFile InputFromHandle(Handle handle) {
  return InputFromHandle(handle, InputBlock());
}

InputFile InputFromText(std::string_view text) {
  InputFile input;
  input.data = text.data();
  input.length = text.size();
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
  const auto first = static_cast<unsigned char>(input.data[input.position]);
  const auto second =
      static_cast<unsigned char>(input.data[input.position + 1]);
  return (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
}

bool AtEndOfInput(const InputFile& input) {
  return input.at_end;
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
    const char* limit = p + std::min(static_cast<std::size_t>(end - p),
                                     static_cast<std::size_t>(full - out));
    bool line_feed = false;
    while (p != limit) {
      const char c = *p++;
      const PieceByte kind = kPieceBytes[static_cast<unsigned char>(c)];
      if (kind == PieceByte::kText) {
        *out++ = c;
        continue;
      }
      if (kind == PieceByte::kReturn) {
        limit += limit != end ? 1 : 0;
        continue;
      }
      if (kind == PieceByte::kCut && cut == nullptr) {
        cut = out;
      }
      *out++ = c;
      if (kind == PieceByte::kLineFeed) {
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

OwnedText ReadLineDup(InputFile& input) {
  LinePiece piece;
  ReadLinePiece(input, piece);
  return StrDupOrDie({piece.text, piece.length});
}

}  // namespace pfx
