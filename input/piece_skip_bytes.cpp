// The byte loop of piece_skip.h, for every processor, a PC in 16 bits
// among them: the bytes only counted, and runs of capitals, pass through a
// leaf loop of a look-up and a compare each. A piece may hold a keyword
// once its content has as many capitals in a row as the shortest keyword.
// Comments and runs of empty DOS lines are passed over with the C
// library's searches and compares, which an old PC runs as string
// instructions.
#include <string.h>

#include "input/keyword_map.h"
#include "input/line_reader.h"
#include "input/piece_skip.h"

namespace pfx {

namespace {

enum SkipKind { kCounted, kCapital, kLineFeed, kReturn, kCut };

struct SkipKinds {
  unsigned char of[256];
};

// What each byte of a piece's content is to the loop, from what it is to
// the cutting of pieces.
SkipKinds MakeKinds() {
  SkipKinds kinds;
  for (int c = 0; c < 256; ++c) {
    const PieceByte piece = PieceByteOf(static_cast<unsigned char>(c));
    const SkipKind text = c >= 'A' && c <= 'Z' ? kCapital : kCounted;
    kinds.of[c] = static_cast<unsigned char>(piece == kPieceLineFeed ? kLineFeed
                                             : piece == kPieceReturn ? kReturn
                                             : piece == kPieceCut    ? kCut
                                                                     : text);
  }
  return kinds;
}
const SkipKinds kKinds = MakeKinds();

// 32 empty DOS lines, each a piece of its line feed alone.
const char kEmptyLines[] =
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
    "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
const std::size_t kEmptyLinesSize = sizeof kEmptyLines - 1;

// Passes a comment's bytes from `p`, `stored` of its piece's bytes before
// it, to the piece's end or to `end`: where only the piece's end matters,
// its line feed or its kPieceLength-th byte, carriage returns not counted.
// True when the piece ended.
bool PassComment(const unsigned char*& p, const unsigned char* end,
                 std::size_t& stored) {
  for (;;) {
    const std::size_t at_hand = static_cast<std::size_t>(end - p);
    const std::size_t left = kPieceLength - stored;
    std::size_t span = at_hand < left ? at_hand : left;
    const unsigned char* line_feed =
        static_cast<const unsigned char*>(memchr(p, '\n', span));
    if (line_feed != nullptr) {
      span = static_cast<std::size_t>(line_feed - p) + 1;
    }
    const unsigned char* dropped =
        static_cast<const unsigned char*>(memchr(p, '\r', span));
    if (dropped == nullptr) {
      p += span;
      stored += span;
      return line_feed != nullptr || stored == kPieceLength;
    }
    stored += static_cast<std::size_t>(dropped - p);
    p = dropped + 1;
    if (p == line_feed) {
      ++p;
      return true;
    }
  }
}

// The first byte from `p` on, before `limit`, whose kind is not `kind`.
const unsigned char* PassKind(const unsigned char* p,
                              const unsigned char* limit,
                              const unsigned char* kinds, unsigned kind) {
  while (p < limit && kinds[*p] == kind) {
    ++p;
  }
  return p;
}

}  // namespace

SkippedPieces SkipPiecesByBytes(const unsigned char* p,
                                const unsigned char* end) {
  SkippedPieces skipped = {p, 0};  // `resume` is the piece being read
  std::size_t stored = 0;          // its bytes, carriage returns not counted
  std::size_t capitals = 0;        // the capitals that its content ends with
  bool comment = false;            // its content has ended at a cut
  const unsigned char* const kinds = kKinds.of;
  while (p < end) {
    bool ended;
    if (stored == 0 && *p == '\r') {
      while (static_cast<std::size_t>(end - p) >= kEmptyLinesSize &&
             memcmp(p, kEmptyLines, kEmptyLinesSize) == 0) {
        p += kEmptyLinesSize;
        skipped.count += kEmptyLinesSize / 2;
        skipped.resume = p;
      }
      if (p == end) {
        break;
      }
    }
    unsigned kind = kinds[*p];
    if (comment) {
      ended = PassComment(p, end, stored);
    } else if (kind == kCounted || kind == kCapital) {
      // A run of one kind, up to the piece's last byte.
      const std::size_t at_hand = static_cast<std::size_t>(end - p);
      const std::size_t left = kPieceLength - stored;
      const unsigned char* const from = p;
      p = PassKind(p + 1, p + (at_hand < left ? at_hand : left), kinds, kind);
      const std::size_t run = static_cast<std::size_t>(p - from);
      stored += run;
      if (kind == kCounted) {
        capitals = 0;
      } else if ((capitals += run) >= kShortestKeyword) {
        return skipped;
      }
      ended = stored == kPieceLength;
    } else {
      if (kind == kReturn) {
        // Dropped, joining what stands around it; as a rule a line feed
        // follows it, and both are taken at once.
        ++p;
        if (p == end || *p != '\n') {
          continue;
        }
        kind = kLineFeed;
      }
      ++p;
      ++stored;
      ended = kind == kLineFeed || stored == kPieceLength;
      comment = kind == kCut;
    }
    if (ended) {
      ++skipped.count;
      skipped.resume = p;
      stored = 0;
      capitals = 0;
      comment = false;
    }
  }
  return skipped;
}

}  // namespace pfx
