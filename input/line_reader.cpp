#include "input/line_reader.h"

#include <algorithm>
#include <cstring>

namespace pfx {

namespace {

constexpr char kCtrlZ = 0x1A;

// Ends the data at hand at its first Ctrl-Z, if it holds one.
void StopAtCtrlZ(InputFile& input) {
  if (input.position == input.length) {
    return;
  }
  const void* found = std::memchr(input.data + input.position, kCtrlZ,
                                  input.length - input.position);
  if (found != nullptr) {
    input.length =
        static_cast<std::size_t>(static_cast<const char*>(found) - input.data);
    input.ctrlZ = true;
  }
}

}  // namespace

bool RefillInput(InputFile& input) {
  return RefillInputKeeping(input, 0);
}

bool RefillInputKeeping(InputFile& input, std::size_t keep) {
  const char* const kept = input.data + input.length - keep;
  // After a read error nothing more is read: what came after it could
  // only be the rest of a broken input.
  if (input.handle == kNoHandle || input.ctrlZ || input.readError) {
    input.data = kept;
    input.position = keep;
    input.length = keep;
    return false;
  }
  std::memmove(input.block.data(), kept, keep);
  const long got = ReadSome(input.handle, input.block.data() + keep,
                            input.block.size() - keep);
  input.data = input.block.data();
  input.position = keep;
  input.length = keep + (got > 0 ? static_cast<std::size_t>(got) : 0);
  if (got < 0) {
    input.readError = true;
  }
  StopAtCtrlZ(input);
  return input.length > keep;
}

InputFile InputFromHandle(Handle handle) {
  InputFile input;
  input.handle = handle;
  input.block = InputBlock();
  input.data = input.block.data();
  return input;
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
  return input.atEnd;
}

void ReadLinePiece(InputFile& input, LinePiece& piece) {
  // Works on spans of the data rather than byte by byte: a span never
  // holds more bytes than the piece has room for, so dropping carriage
  // returns can only leave it shorter.
  std::size_t stored = 0;
  while (stored < kPieceLength && !input.atEnd) {
    if (input.position == input.length && !RefillInput(input)) {
      input.atEnd = true;
      break;
    }
    const char* start = input.data + input.position;
    std::size_t span =
        std::min(input.length - input.position, kPieceLength - stored);
    const void* line_feed = std::memchr(start, '\n', span);
    if (line_feed != nullptr) {
      span = static_cast<std::size_t>(static_cast<const char*>(line_feed) -
                                      start) +
             1;
    }
    input.position += span;
    // Copy the runs between carriage returns, leaving the returns out.
    const char* const end = start + span;
    while (start < end) {
      const void* cr =
          std::memchr(start, '\r', static_cast<std::size_t>(end - start));
      const char* run_end = cr != nullptr ? static_cast<const char*>(cr) : end;
      const auto run = static_cast<std::size_t>(run_end - start);
      std::memcpy(piece.text + stored, start, run);
      stored += run;
      start = run_end + (cr != nullptr ? 1 : 0);
    }
    if (line_feed != nullptr) {
      break;
    }
  }
  piece.text[stored] = '\0';
  piece.length = stored;
}

OwnedText ReadLineDup(InputFile& input) {
  LinePiece piece;
  ReadLinePiece(input, piece);
  return StrDupOrDie({piece.text, piece.length});
}

}  // namespace pfx
