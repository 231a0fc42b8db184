#include "input/piece_scanner.h"

#include <array>
#include <cstring>

#include "input/block_scan.h"
#include "input/keyword_map.h"

namespace pfx {

namespace {

constexpr std::string_view kAllSet("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8);

// `bytes` as the last bytes of an 8-byte word, the rest NUL. Of a longer
// text only its last eight bytes are taken: matching those is still a
// reason to look closer.
ByteMask WordTail(std::string_view bytes) {
  unsigned char word[sizeof(ByteMask)] = {};
  const std::size_t size =
      bytes.size() < sizeof word ? bytes.size() : sizeof word;
  std::memcpy(word + sizeof word - size, bytes.data() + bytes.size() - size,
              size);
  ByteMask tail;
  std::memcpy(&tail, word, sizeof tail);
  return tail;
}

// Built from the keyword map, so that the scanner and the matcher can
// never disagree about what a keyword is. Every keyword is upper-case
// letters: a run of them is all the scanner follows.
BlockTables MakeTables() {
  BlockTables block{};
  block.letters_masked = true;
  std::array<std::string_view, kKeywordCount> keywords;  // each once
  std::size_t mask_letter_count = 0;
  std::size_t shortest = 64;
  std::size_t longest = 0;
  for (const KeywordEntry& entry : KeywordMap) {
    const std::string_view keyword = entry.keyword;
    bool known = false;
    for (std::size_t i = 0; i < block.keyword_count; ++i) {
      known = known || keywords[i] == keyword;
    }
    if (known) {
      continue;
    }
    block.tails[block.keyword_count] = WordTail(keyword);
    block.tail_masks[block.keyword_count] =
        WordTail(kAllSet.substr(0, keyword.size()));
    keywords[block.keyword_count++] = keyword;
    shortest = keyword.size() < shortest ? keyword.size() : shortest;
    longest = keyword.size() > longest ? keyword.size() : longest;
    const auto last = static_cast<unsigned char>(keyword.back());
    if (!block.is_last_letter[last]) {
      block.is_last_letter[last] = true;
      if (mask_letter_count < std::size(block.mask_letters.letters)) {
        block.mask_letters.letters[mask_letter_count++] = last;
      } else {
        block.letters_masked = false;
      }
    }
  }
  for (std::size_t i = mask_letter_count;
       i < std::size(block.mask_letters.letters); ++i) {
    block.mask_letters.letters[i] = block.mask_letters.letters[0];
  }
  for (std::size_t i = block.keyword_count; i < std::size(block.tails); ++i) {
    block.tails[i] = 0;
    block.tail_masks[i] = WordTail(kAllSet.substr(0, 1));
  }
  block.six_letters = shortest >= 6;
  block.window = WordTail(kAllSet.substr(0, longest));
  for (std::size_t i = 0; i < std::size(block.last_bytes); ++i) {
    block.last_bytes[i] = WordTail(kAllSet.substr(0, i));
  }
  return block;
}

const BlockTables& KeywordTables() {
  static const BlockTables tables = MakeTables();
  return tables;
}

// Where the reader is. A piece is read in one of two ways:
// - fast, 64 bytes at a time, while nothing in it can hold a keyword; its
//   bytes stay in the input from its start on, so that it can still be
//   read the exact way from there if a keyword turns up;
// - exact, byte by byte, keeping its content for the matcher, once it may
//   hold a keyword. Matching a piece that holds none finds nothing.
struct Scan {
  void (*match)(std::string_view content);
  bool exact = false;
  FastPiece fast{};
  // Exact: the piece so far and its content.
  std::size_t stored = 0;  // bytes of the piece, its line feed included
  bool cut = false;        // the content has ended at a cut
  char text[kPieceLength + 1];
  std::size_t length = 0;  // content bytes in `text`
};

// Starts a piece, to be read fast from `start`.
void StartPiece(Scan& scan, const unsigned char* start) {
  scan.exact = false;
  scan.fast = {start, 0, false, 0};
}

// Reads the current piece again from its start, the exact way.
const unsigned char* ReadExactly(Scan& scan) {
  scan.exact = true;
  scan.stored = 0;
  scan.cut = false;
  scan.length = 0;
  return scan.fast.start;
}

void EndPiece(Scan& scan) {
  ++LineCount;
  if (scan.exact) {
    scan.match({scan.text, scan.length});
  }
}

// One byte, the exact way. True when it ends the piece.
bool Step(Scan& scan, unsigned char c) {
  if (c == '\r') {
    return false;  // dropped: neither stored nor counted
  }
  ++scan.stored;
  if (c == '\n') {
    if (!scan.cut) {
      scan.text[scan.length++] = '\n';
    }
    return true;
  }
  if (!scan.cut) {
    if (c == ';' || c == '#' || c == 0) {
      scan.cut = true;
    } else {
      scan.text[scan.length++] = static_cast<char>(c);
    }
  }
  return scan.stored == kPieceLength;
}

// Reads the exact way up to `end` or the end of the piece, whichever comes
// first, and returns where it stopped. After the end of the piece the next
// one is read fast.
const unsigned char* StepExactly(Scan& scan, const unsigned char* p,
                                 const unsigned char* end) {
  while (p < end) {
    if (Step(scan, *p++)) {
      EndPiece(scan);
      StartPiece(scan, p);
      break;
    }
  }
  return p;
}

// The bytes that end a piece's content, line ends and cuts; and those that
// end a piece, line ends.
constexpr std::array<bool, 256> kEndsContent = [] {
  std::array<bool, 256> ends{};
  for (const unsigned char c : {'\n', '\r', ';', '#', '\0'}) {
    ends[c] = true;
  }
  return ends;
}();
constexpr std::array<bool, 256> kEndsLine = [] {
  std::array<bool, 256> ends{};
  ends['\n'] = ends['\r'] = true;
  return ends;
}();

// The first byte from `p` on, before `limit`, that `marked` marks; a leaf
// of its own, whose few values a 386 keeps in registers.
[[gnu::noinline]] const unsigned char* FirstMarked(
    const unsigned char* p, const unsigned char* limit,
    const std::array<bool, 256>& marked) {
  while (p < limit && !marked[*p]) {
    ++p;
  }
  return p;
}

// The exact way at once, for a piece whose bytes are all at hand and that
// holds no carriage return but one just before its line feed, as nearly
// every piece of DOS or Unix text does. Its content is handed to the
// matcher where it stands in the input, or, where the line end's carriage
// return must be dropped from it, copied without it. False, with nothing
// done, for any other piece.
bool ReadWholePiece(Scan& scan, const unsigned char*& p,
                    const unsigned char* end) {
  const unsigned char* const start = p;
  const auto at_hand = static_cast<std::size_t>(end - start);
  const unsigned char* const limit =
      start + (at_hand < kPieceLength ? at_hand : kPieceLength);
  const unsigned char* line_end = FirstMarked(start, limit, kEndsContent);
  const unsigned char* content_end = line_end;
  if (line_end < limit && !kEndsLine[*line_end]) {
    line_end = FirstMarked(line_end + 1, limit, kEndsLine);  // after a cut
  }
  if (line_end == limit && at_hand < kPieceLength) {
    return false;  // the piece goes on past the bytes at hand
  }
  const bool line_feed = line_end < limit;
  const bool carriage_return = line_feed && *line_end == '\r';
  if (carriage_return && (line_end + 1 == end || line_end[1] != '\n')) {
    return false;  // a carriage return inside the piece
  }
  const char* const text = reinterpret_cast<const char*>(start);
  auto length = static_cast<std::size_t>(content_end - start);
  const char* content = text;
  if (content_end == line_end && line_feed) {
    // No cut: the line feed belongs to the content, which must lose the
    // carriage return before it.
    if (carriage_return) {
      std::memcpy(scan.text, text, length);
      scan.text[length] = '\n';
      content = scan.text;
    }
    ++length;
  }
  ++LineCount;
  scan.match({content, length});
  p = line_end + (carriage_return ? 2 : line_feed ? 1 : 0);
  StartPiece(scan, p);
  return true;
}

// Bytes of an unfinished piece kept in the input block across a refill, so
// that the piece can still be read again the exact way. Only a piece with
// hundreds of carriage returns is longer; it is read the exact way at once.
constexpr std::size_t kMostKept = 512;

}  // namespace

void ScanPieces(InputFile& input, void (*match)(std::string_view content),
                BlockScanFunction scan_blocks) {
  Scan scan;
  scan.match = match;
  const BlockTables& block_tables = KeywordTables();
  const auto at = [&input](std::size_t offset) {
    return reinterpret_cast<const unsigned char*>(input.data) + offset;
  };
  const std::size_t most_kept =
      input.block.size() / 2 < kMostKept ? input.block.size() / 2 : kMostKept;
  const unsigned char* p = at(input.position);
  const unsigned char* end = at(input.length);
  const unsigned char* lowest = at(0);
  StartPiece(scan, p);
  for (;;) {
    for (;;) {
      if (scan.exact) {
        p = StepExactly(scan, p, end);
        if (p == end) {
          break;
        }
      } else if (end - p >= kMaskedBytes) {
        const BlockStop stop =
            scan_blocks(scan.fast, block_tables, lowest, p, end);
        p = stop.at;
        if (stop.keyword && !ReadWholePiece(scan, p, end)) {
          p = ReadExactly(scan);
        } else if (stop.keyword) {
          // Keyword lines come in runs: while the next piece starts with
          // a capital letter, it is read the exact way at once, without
          // going back to the loop that would only find it again.
          while (p < end && *p >= 'A' && *p <= 'Z' &&
                 ReadWholePiece(scan, p, end)) {
          }
        }
      } else if (static_cast<std::size_t>(end - scan.fast.start) > most_kept) {
        p = ReadExactly(scan);
      } else {
        break;
      }
    }
    // A piece read fast stays at hand from its start.
    const unsigned char* const keep_from = scan.exact ? end : scan.fast.start;
    const auto offset = static_cast<std::size_t>(p - keep_from);
    const bool more =
        RefillInputKeeping(input, static_cast<std::size_t>(end - keep_from));
    if (!scan.exact) {
      scan.fast.start = at(0);
    }
    lowest = at(0);
    p = at(offset);
    end = at(input.length);
    if (!more) {
      break;
    }
  }
  // The data has ended: the rest is read the exact way, the unfinished
  // piece from its start.
  input.position = input.length;
  input.atEnd = true;
  while (p < end || !scan.exact) {
    if (!scan.exact) {
      p = ReadExactly(scan);
      if (p == end) {
        break;
      }
    }
    p = StepExactly(scan, p, end);
  }
  // The last piece: whatever was read after the last line end, or, when
  // the data ended with one, the empty read that finds the end.
  EndPiece(scan);
}

void ScanPieces(InputFile& input, void (*match)(std::string_view content)) {
  ScanPieces(input, match, BlockScanFunctions().front());
}

}  // namespace pfx
