// The byte loop of piece_skip.h, for every processor, a PC in 16 bits
// among them: each piece's end from PieceEnd, then its content a byte at a
// time up to its first cut; it may hold a keyword once it has as many
// capitals in a row as the shortest keyword. Runs of empty DOS lines go by
// the C library's compare, which an old PC runs as one string instruction.
#include <string.h>

#include "input/keyword_map.h"
#include "input/line_reader.h"
#include "input/piece_skip.h"

namespace pfx {

namespace {

// What a byte of a piece's content is to the loop: a capital adds to a
// run, a dropped return joins the bytes around it, a cut or the line feed
// ends the content, anything else ends a run.
enum SkipKind { kOther, kCapital, kReturn, kStop };

struct SkipKinds {
  unsigned char of[256];
};

SkipKinds MakeKinds() {
  SkipKinds kinds;
  memset(&kinds, kOther, sizeof kinds);
  for (int c = 'A'; c <= 'Z'; ++c) {
    kinds.of[c] = kCapital;
  }
  kinds.of[static_cast<unsigned char>('\r')] = kReturn;
  kinds.of[static_cast<unsigned char>('\n')] = kStop;
  for (std::size_t i = 0; i < sizeof kCutBytes; ++i) {
    kinds.of[static_cast<unsigned char>(kCutBytes[i])] = kStop;
  }
  return kinds;
}
const SkipKinds kKinds = MakeKinds();

// 128 empty DOS lines, each a piece of its line feed alone by the piece
// rule, as a test holds it to the cutter.
struct EmptyLines {
  char bytes[256];
};
EmptyLines MakeEmptyLines() {
  EmptyLines lines;
  for (std::size_t i = 0; i < sizeof lines.bytes; ++i) {
    lines.bytes[i] = i % 2 == 0 ? '\r' : '\n';
  }
  return lines;
}
const EmptyLines kEmptyLines = MakeEmptyLines();
const std::size_t kEmptyLinesSize = sizeof kEmptyLines.bytes;

// True when the piece's bytes [p, piece_end) may hold a keyword.
inline bool MayHoldKeyword(const unsigned char* p,
                           const unsigned char* piece_end) {
  std::size_t capitals = 0;
  for (; p != piece_end; ++p) {
    const unsigned char kind = kKinds.of[*p];
    // A comment's first byte, then a line's most bytes, tried first.
    if (kind == kStop) {
      return false;
    } else if (kind == kOther) {
      capitals = 0;
    } else if (kind == kCapital) {
      if (++capitals == kShortestKeyword) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

SkippedPieces SkipPiecesByBytes(const unsigned char* p,
                                const unsigned char* end) {
  SkippedPieces skipped = {p, 0};
  for (;;) {
    if (p != end && *p == '\r') {
      // As many whole empty lines as are at hand, up to 128 at a time.
      for (;;) {
        const std::size_t at_hand = static_cast<std::size_t>(end - p);
        const std::size_t span =
            (at_hand < kEmptyLinesSize ? at_hand : kEmptyLinesSize) & ~1u;
        if (span == 0 || memcmp(p, kEmptyLines.bytes, span) != 0) {
          break;
        }
        p += span;
        skipped.count += span / 2;
      }
      skipped.resume = p;
    }
    const unsigned char* const piece_end = PieceEnd(p, end, 0);
    if (piece_end == nullptr || MayHoldKeyword(p, piece_end)) {
      return skipped;
    }
    ++skipped.count;
    p = piece_end;
    skipped.resume = p;
  }
}

const SkipFunction* SkipFunctions(std::size_t* count) {
  // Those of the builds that this processor runs, looked at once.
  static SkipFunction runnable[8];
  static std::size_t runnable_count = 0;
  if (runnable_count == 0) {
    std::size_t builds = 0;
    const SkipBuild* all = SkipBuilds(&builds);
    for (std::size_t i = 0; i < builds; ++i) {
      if (all[i].skip != nullptr) {
        runnable[runnable_count++] = all[i].skip;
      }
    }
  }
  *count = runnable_count;
  return runnable;
}

}  // namespace pfx
