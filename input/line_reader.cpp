#include "input/line_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "driver/diagnostics.h"

namespace pfx {

namespace {

constexpr std::size_t kReadBlock = std::size_t{256} * 1024;
constexpr char kCtrlZ = 0x1A;

// Ends the buffer's data at its first Ctrl-Z, if it holds one.
void StopAtCtrlZ(InputFile& input) {
  if (input.position == input.length) {
    return;
  }
  const void* found = std::memchr(input.buffer.data() + input.position, kCtrlZ,
                                  input.length - input.position);
  if (found != nullptr) {
    input.length = static_cast<std::size_t>(static_cast<const char*>(found) -
                                            input.buffer.data());
    input.ctrlZ = true;
  }
}

// Refills the buffer from the file; false when no byte is left.
bool Refill(InputFile& input) {
  if (input.file == nullptr || input.ctrlZ) {
    return false;
  }
  if (input.buffer.size() < kReadBlock) {
    input.buffer = MallocOrDie(kReadBlock);
  }
  input.position = 0;
  input.length =
      std::fread(input.buffer.data(), 1, input.buffer.size(), input.file);
  if (input.length == 0 && std::ferror(input.file)) {
    input.readError = true;
  }
  StopAtCtrlZ(input);
  return input.length > 0;
}

}  // namespace

InputFile InputFromFile(std::FILE* file) {
  InputFile input;
  input.file = file;
  return input;
}

InputFile InputFromText(std::string_view text) {
  InputFile input;
  input.buffer.assign(text.begin(), text.end());
  input.length = text.size();
  StopAtCtrlZ(input);
  return input;
}

bool AtEndOfInput(const InputFile& input) {
  return input.atEnd;
}

void ReadLinePiece(InputFile& input, std::string& piece) {
  // Works on spans of the buffer rather than byte by byte: a span never
  // holds more bytes than the piece has room for, so dropping carriage
  // returns can only leave it shorter.
  piece.clear();
  std::size_t stored = 0;
  while (stored < kPieceLength && !input.atEnd) {
    if (input.position == input.length && !Refill(input)) {
      input.atEnd = true;
      break;
    }
    const char* start = input.buffer.data() + input.position;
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
      piece.append(start, run);
      stored += run;
      start = run_end + (cr != nullptr ? 1 : 0);
    }
    if (line_feed != nullptr) {
      break;
    }
  }
}

std::string NewLineBuffer() {
  std::string piece;
  try {
    piece.reserve(kPieceLength);
  } catch (const std::bad_alloc&) {
    ErrorAndDie("Out of memory.\n");
  }
  return piece;
}

std::string ReadLineDup(InputFile& input) {
  std::string piece = NewLineBuffer();
  ReadLinePiece(input, piece);
  return piece;
}

}  // namespace pfx
