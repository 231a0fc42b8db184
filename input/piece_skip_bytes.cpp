// The byte loop of piece_skip.h, for every processor: on a 386 in 16-bit
// mode, where wide masks cost more than they save, the bytes that are only
// counted, as almost all are, pass through a leaf loop of one table
// look-up and one compare each, and so do runs of capital letters. A piece
// may hold a keyword once its content has a run of capitals as long as
// the shortest keyword; the matcher then tells for sure, which costs a 386
// less than finding out here.
#include <algorithm>

#include "input/keyword_map.h"
#include "input/line_reader.h"
#include "input/piece_skip.h"

namespace pfx {

namespace {

enum SkipKind : unsigned char { kCounted, kCapital, kLineFeed, kReturn, kCut };

struct SkipKinds {
  unsigned char of[256];
};

// What each byte is to the loop, from what it is to the cutting of pieces:
// in a piece's content, and in its comment, where only the piece's end
// and the bytes it does not count matter.
constexpr SkipKinds MakeKinds(bool comment) {
  SkipKinds kinds{};
  for (int c = 0; c < 256; ++c) {
    switch (kPieceBytes[static_cast<std::size_t>(c)]) {
      case PieceByte::kLineFeed:
        kinds.of[c] = kLineFeed;
        break;
      case PieceByte::kReturn:
        kinds.of[c] = kReturn;
        break;
      case PieceByte::kCut:
        kinds.of[c] = comment ? kCounted : kCut;
        break;
      case PieceByte::kText:
        kinds.of[c] = !comment && c >= 'A' && c <= 'Z' ? kCapital : kCounted;
        break;
    }
  }
  return kinds;
}
constexpr SkipKinds kContentKinds = MakeKinds(false);
constexpr SkipKinds kCommentKinds = MakeKinds(true);

// The first byte from `p` on, before `limit`, whose kind is not `kind`: a
// leaf of its own, whose few values a 386 keeps in registers.
[[gnu::noinline]] const unsigned char* PassKind(const unsigned char* p,
                                                const unsigned char* limit,
                                                const unsigned char* kinds,
                                                unsigned char kind) {
  while (p < limit && kinds[*p] == kind) {
    ++p;
  }
  return p;
}

}  // namespace

SkippedPieces SkipPiecesByBytes(const unsigned char* p,
                                const unsigned char* end) {
  std::size_t count = 0;
  const unsigned char* start = p;  // the piece being read
  std::size_t stored = 0;          // its bytes, carriage returns not counted
  std::size_t capitals = 0;        // the capitals that its content ends with
  const unsigned char* kinds = kContentKinds.of;
  const auto end_piece = [&]() __attribute__((always_inline)) {
    ++count;
    start = p;
    stored = 0;
    capitals = 0;
    kinds = kContentKinds.of;
  };
  while (p < end) {
    unsigned kind = kinds[*p];
    if (kind == kCounted || kind == kCapital) {
      // A run of one kind, up to the piece's last byte.
      const auto room =
          std::min(static_cast<std::size_t>(end - p), kPieceLength - stored);
      const unsigned char* const from = p;
      p = PassKind(p + 1, p + room, kinds, static_cast<unsigned char>(kind));
      const auto run = static_cast<std::size_t>(p - from);
      stored += run;
      if (kind == kCounted) {
        capitals = 0;
      } else if ((capitals += run) >= kShortestKeyword) {
        return {start, count};
      }
      if (stored == kPieceLength) {
        end_piece();
      }
      continue;
    }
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
    if (kind == kLineFeed) {
      end_piece();
      continue;
    }
    capitals = 0;  // a cut: the rest of the piece is comment
    kinds = kCommentKinds.of;
    if (stored == kPieceLength) {
      end_piece();
    }
  }
  return {start, count};
}

}  // namespace pfx
