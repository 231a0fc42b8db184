// The loop of block_scan.h, written once and built by each file that
// includes it for its own kind of processor. Everything here is inlined
// into that file's entry points, whose instructions it then uses; nothing
// has external linkage, so no two builds of it can be mixed up.
#pragma once

#include <cstddef>
#include <cstring>
#include <iterator>

#include "input/block_scan.h"
#include "input/keyword_map.h"
#include "input/line_reader.h"

namespace pfx {
namespace {

#define PFX_INLINE [[gnu::always_inline]] inline

// Counted by shifts and adds, in 32-bit halves where the machine's words
// are that wide: a 386 has no wider multiplication, and the DOS program no
// library to call for one.
constexpr bool kWideWords = sizeof(std::size_t) >= 8;

template <typename Word>
PFX_INLINE int CountWordBits(Word bits) {
  constexpr auto kOnes = static_cast<Word>(~Word{0} / 255);
  bits -= (bits >> 1) & static_cast<Word>(kOnes * 0x55);
  bits = (bits & static_cast<Word>(kOnes * 0x33)) +
         ((bits >> 2) & static_cast<Word>(kOnes * 0x33));
  bits = (bits + (bits >> 4)) & static_cast<Word>(kOnes * 0x0F);
  return static_cast<int>(static_cast<Word>(bits * kOnes) >>
                          (8 * sizeof(Word) - 8));
}

// The set bits of a mask; with the processor's own instruction where the
// build of the loop has one.
template <bool kCountInstruction>
PFX_INLINE int CountBits(ByteMask mask) {
  if constexpr (kCountInstruction) {
    return __builtin_popcountll(mask);
  } else if constexpr (kWideWords) {
    return CountWordBits(mask);
  } else {
    return CountWordBits(static_cast<std::uint32_t>(mask)) +
           CountWordBits(static_cast<std::uint32_t>(mask >> 32));
  }
}

// The lowest and the highest set bit of a mask that has one.
PFX_INLINE int FirstBit(ByteMask mask) {
  if constexpr (kWideWords) {
    return __builtin_ctzll(mask);
  }
  const auto low = static_cast<std::uint32_t>(mask);
  return low != 0 ? __builtin_ctz(low)
                  : 32 + __builtin_ctz(static_cast<std::uint32_t>(mask >> 32));
}

PFX_INLINE int LastBit(ByteMask mask) {
  if constexpr (kWideWords) {
    return 63 - __builtin_clzll(mask);
  }
  const auto high = static_cast<std::uint32_t>(mask >> 32);
  return high != 0 ? 63 - __builtin_clz(high)
                   : 31 - __builtin_clz(static_cast<std::uint32_t>(mask));
}

// The bits below bit `bit`, which may be 0 to 64.
PFX_INLINE ByteMask Below(int bit) {
  return bit >= 64 ? ~ByteMask{0} : (ByteMask{1} << bit) - 1;
}

// The position of kept byte number `n`, counted from 0 at the first, of
// bytes whose carriage returns are `returns`; there are more than `n`.
template <bool kCountInstruction>
PFX_INLINE int NthKept(ByteMask returns, int n) {
  // Each return at or before the guess moves it on by one.
  int at = n;
  for (;;) {
    const int skipped = CountBits<kCountInstruction>(returns & Below(at + 1));
    if (n + skipped == at) {
      return at;
    }
    at = n + skipped;
  }
}

// True unless it is sure that no keyword ends at `last` in the piece that
// starts at `start`. `last` is an upper-case letter of the content; the
// bytes from `lowest` on may be read.
PFX_INLINE bool MayEndKeyword(const BlockTables& tables,
                              const unsigned char* lowest,
                              const unsigned char* start,
                              const unsigned char* last) {
  // The eight bytes that end at `last` as one word, those before the piece
  // as NUL, which no keyword holds. They are read in one piece wherever
  // all eight are at hand.
  ByteMask word;
  const auto before = static_cast<std::size_t>(last - start) + 1;
  if (last + 1 - sizeof word >= lowest) {
    std::memcpy(&word, last + 1 - sizeof word, sizeof word);
    if (before < sizeof word) {
      word &= tables.last_bytes[before];
    }
  } else {
    unsigned char bytes[sizeof word] = {};
    std::memcpy(bytes + sizeof word - before, start, before);
    std::memcpy(&word, bytes, sizeof word);
  }
  // A carriage return is dropped from the piece, so the letters around it
  // meet: only the exact way can tell what they spell.
  constexpr ByteMask kOnes = ~ByteMask{0} / 255;
  const ByteMask others = (word ^ kOnes * '\r') | ~tables.window;
  if (((others - kOnes) & ~others & kOnes * 0x80) != 0) {
    return true;
  }
  // Every row compared, without a branch on each: almost always none
  // matches.
  bool found = false;
  for (std::size_t i = 0; i < std::size(tables.tails); ++i) {
    found |= (word & tables.tail_masks[i]) == tables.tails[i];
  }
  return found;
}

// The loop itself, for masks found through `setup`: see BlockScanFunction.
template <bool kCountInstruction, typename MaskSetup>
PFX_INLINE BlockStop ScanBlocks(const MaskSetup& setup, FastPiece& piece,
                                const BlockTables& tables,
                                const unsigned char* lowest,
                                const unsigned char* p,
                                const unsigned char* end) {
  const auto count = [](ByteMask mask) {
    return CountBits<kCountInstruction>(mask);
  };
  // The piece lives in locals while the loop runs.
  const unsigned char* start = piece.start;
  std::size_t stored = piece.stored;
  bool cut = piece.cut;
  ByteMask letters_before = piece.letters_before;
  long long lines = 0;
  bool keyword = false;
  for (; end - p >= kMaskedBytes; p += kMaskedBytes) {
    const ByteMasks masks = MaskBytes(setup, p);
    const ByteMask returns = masks.carriage_return;
    // Pieces end at line feeds, and at the 80th byte kept of a piece that
    // has no line feed before it; carriage returns are neither stored nor
    // counted. Only the piece going on from earlier bytes can reach 80
    // bytes here: a piece that starts among these bytes is shorter.
    ByteMask ends = masks.line_feed;
    const int first_feed = ends != 0 ? FirstBit(ends) : 64;
    if (stored + static_cast<std::size_t>(first_feed) >= kPieceLength) {
      const ByteMask returns_before = returns & Below(first_feed);
      const int kept_before =
          first_feed - (returns_before != 0 ? count(returns_before) : 0);
      if (stored + static_cast<std::size_t>(kept_before) >= kPieceLength) {
        ends |= ByteMask{1} << NthKept<kCountInstruction>(
                    returns, static_cast<int>(kPieceLength - stored) - 1);
      }
    }
    // The comment bytes: from the first cut of a piece to the piece's end.
    // Adding the cuts to the complement of the fresh starts sends a carry
    // from each cut up to the next start, flipping every bit on the way.
    const ByteMask starts = ends << 1 | (start == p ? ByteMask{1} : 0);
    const ByteMask fresh = ~(starts & ~masks.cut);
    const ByteMask sum = fresh + masks.cut + (cut ? 1 : 0);
    const ByteMask comment = ((sum ^ fresh) | masks.cut) & fresh;

    // A keyword can only end at one of its last letters, in content, after
    // as many letters as the shortest keyword has; carriage returns are
    // taken as letters, since a dropped one joins the letters around it.
    // Six letters are checked, which leaves few.
    const ByteMask letters = masks.upper | returns;
    ByteMask candidates = masks.upper & ~comment &
                          (tables.letters_masked ? masks.letter : ~ByteMask{0});
    if (candidates != 0 && tables.six_letters) {
      // Runs of two letters, of four, then of six, each carried on from
      // the bytes before this block.
      const ByteMask back = letters_before;
      const ByteMask pairs = letters & (letters << 1 | back >> 63);
      const ByteMask pairs_back = back & back << 1;
      const ByteMask fours = pairs & (pairs << 2 | pairs_back >> 62);
      candidates &= fours & (pairs << 4 | pairs_back >> 60);
    }
    letters_before = letters;
    while (candidates != 0) {
      const int bit = FirstBit(candidates);
      candidates &= candidates - 1;
      if (!tables.letters_masked && !tables.is_last_letter[p[bit]]) {
        continue;
      }
      const ByteMask ends_before = ends & Below(bit);
      const unsigned char* const piece_start =
          ends_before != 0 ? p + LastBit(ends_before) + 1 : start;
      if (MayEndKeyword(tables, lowest, piece_start, p + bit)) {
        lines += count(ends_before);
        start = piece_start;
        p = piece_start;
        keyword = true;
        break;
      }
    }
    if (keyword) {
      break;
    }

    if (ends == 0) {
      stored += static_cast<std::size_t>(kMaskedBytes -
                                         (returns != 0 ? count(returns) : 0));
      cut = (comment >> 63) != 0;
      continue;
    }
    lines += count(ends);
    const int last_end = LastBit(ends);
    const ByteMask returns_after = returns & ~Below(last_end + 1);
    start = p + last_end + 1;
    stored = static_cast<std::size_t>(
        63 - last_end - (returns_after != 0 ? count(returns_after) : 0));
    cut = last_end < 63 && (comment >> 63) != 0;
  }
  LineCount += lines;
  piece = {start, stored, cut, letters_before};
  return {p, keyword};
}

// Any processor, the 386 among them: the masks a byte at a time, through a
// table of what each byte is.
struct PortableMaskSetup {
  MaskLetters letters;
};

enum ByteKind : unsigned char {
  kLineFeedKind = 1,
  kCarriageReturnKind = 2,
  kCutKind = 4,
  kUpperKind = 8,
  kLetterKind = 16,
};

constexpr int kByteKindCount = 5;

struct ByteKinds {
  unsigned char of[256];
};

constexpr ByteKinds kByteKinds = [] {
  ByteKinds kinds{};
  kinds.of[static_cast<unsigned char>('\n')] = kLineFeedKind;
  kinds.of[static_cast<unsigned char>('\r')] = kCarriageReturnKind;
  kinds.of[static_cast<unsigned char>(';')] = kCutKind;
  kinds.of[static_cast<unsigned char>('#')] = kCutKind;
  kinds.of[0] = kCutKind;
  for (int c = 'A'; c <= 'Z'; ++c) {
    kinds.of[c] = kUpperKind;
  }
  return kinds;
}();

// Builds the masks of 32 bytes in 32-bit words, which a 386 handles in one
// register each.
PFX_INLINE void MaskHalf(const unsigned char* bytes, const MaskLetters& letters,
                         std::uint32_t (&half)[kByteKindCount]) {
  for (int i = 31; i >= 0; --i) {
    const unsigned char c = bytes[i];
    const bool letter = c == letters.letters[0] || c == letters.letters[1] ||
                        c == letters.letters[2] || c == letters.letters[3];
    const unsigned kind = kByteKinds.of[c] | (letter ? kLetterKind : 0);
    for (int k = 0; k < kByteKindCount; ++k) {
      half[k] = half[k] << 1 | ((kind >> k) & 1);
    }
  }
}

PFX_INLINE ByteMask JoinHalves(std::uint32_t low, std::uint32_t high) {
  return static_cast<ByteMask>(high) << 32 | low;
}

PFX_INLINE ByteMasks MaskBytes(const PortableMaskSetup& setup,
                               const unsigned char* bytes) {
  std::uint32_t low[kByteKindCount] = {};
  std::uint32_t high[kByteKindCount] = {};
  MaskHalf(bytes, setup.letters, low);
  MaskHalf(bytes + 32, setup.letters, high);
  return {JoinHalves(low[0], high[0]), JoinHalves(low[1], high[1]),
          JoinHalves(low[2], high[2]), JoinHalves(low[3], high[3]),
          JoinHalves(low[4], high[4])};
}

ByteMasks MaskBytesPortable(const unsigned char* bytes,
                            const MaskLetters& letters) {
  return MaskBytes(PortableMaskSetup{letters}, bytes);
}

// In a comment only line ends and carriage returns are looked at.
constexpr ByteKinds kCommentByteKinds = [] {
  ByteKinds kinds{};
  kinds.of[static_cast<unsigned char>('\n')] = kLineFeedKind;
  kinds.of[static_cast<unsigned char>('\r')] = kCarriageReturnKind;
  return kinds;
}();

// The first byte from `p` on, before `limit`, whose kind is not `kind`: a
// leaf of its own, whose few values a 386 keeps in registers.
[[gnu::noinline]] const unsigned char* SkipKind(const unsigned char* p,
                                                const unsigned char* limit,
                                                const unsigned char* kinds,
                                                unsigned char kind) {
  while (p < limit && kinds[*p] == kind) {
    ++p;
  }
  return p;
}

// Any processor without a faster way, the 386 above all: the loop a byte
// at a time, for on a 16-bit processor mode 64-bit masks cost more than
// they save. Bytes that only need counting, as almost all do, are passed
// over by a loop of a table look-up and a compare each, and so are runs of
// upper-case letters; a piece is read the exact way once a run is as long
// as the shortest keyword. `piece.letters_before` holds the length
// of the run of letters that the bytes so far end with; a carriage return,
// which is dropped from the piece, leaves it as it is.
BlockStop ScanBytesPortable(FastPiece& piece, const BlockTables& tables,
                            const unsigned char* /*lowest*/,
                            const unsigned char* p, const unsigned char* end) {
  const unsigned char* start = piece.start;
  std::size_t stored = piece.stored;
  // What each byte is, here; the comment's table once the content is cut.
  const unsigned char* kinds = piece.cut ? kCommentByteKinds.of : kByteKinds.of;
  auto run = static_cast<std::size_t>(piece.letters_before);
  const std::size_t shortest_run = tables.six_letters ? 6 : 1;
  std::size_t lines = 0;
  bool keyword = false;
  const auto end_piece = [&]() __attribute__((always_inline)) {
    ++lines;
    start = p;
    stored = 0;
    kinds = kByteKinds.of;
    run = 0;
  };
  // The loop's contract: it stops before fewer than kMaskedBytes bytes, so
  // that the byte after any byte it looks at is at hand too.
  const unsigned char* const stop = end - (kMaskedBytes - 1);
  while (p < stop) {
    unsigned kind = kinds[*p];
    if (kind == 0 || kind == kUpperKind) {
      // A run of bytes that are only counted, or of upper-case letters, up
      // to the piece's last. A run of letters as long as the shortest
      // keyword may hold one: the matcher tells for sure, which on a 386
      // costs less than finding out here.
      const unsigned char* limit = p + (kPieceLength - stored);
      limit = limit < stop ? limit : stop;
      const unsigned char* const from = p;
      p = SkipKind(p + 1, limit, kinds, static_cast<unsigned char>(kind));
      stored += static_cast<std::size_t>(p - from);
      if (kind == 0) {
        run = 0;
      } else if ((run += static_cast<std::size_t>(p - from)) >= shortest_run) {
        p = start;
        keyword = true;
        break;
      }
      if (stored == kPieceLength) {
        end_piece();
      }
      continue;
    }
    if (kind == kCarriageReturnKind) {
      // Dropped, and as a rule followed by a line feed: both at once.
      ++p;
      if (*p != '\n') {
        continue;
      }
      kind = kLineFeedKind;
    }
    ++p;
    ++stored;
    if (kind == kLineFeedKind) {
      end_piece();
      continue;
    }
    run = 0;
    kinds = kCommentByteKinds.of;  // a cut: the rest of the piece is comment
    if (stored == kPieceLength) {
      end_piece();
    }
  }
  LineCount += static_cast<long long>(lines);
  piece = {start, stored, kinds == kCommentByteKinds.of,
           static_cast<ByteMask>(keyword ? 0 : run)};
  return {p, keyword};
}

#undef PFX_INLINE

}  // namespace
}  // namespace pfx
