// The mask loops of piece_skip.h for x86-64 (C++20, GCC's attributes): 64
// bytes a turn as bit masks (a bit a byte, the first lowest), by AVX2, else
// SSE2, POPCNT where there is one; fewer than 64 left to the byte loop.
#include <immintrin.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "input/keyword_map.h"
#include "input/line_reader.h"
#include "input/piece_skip.h"

namespace pfx {

namespace {

using ByteMask = std::uint64_t;
constexpr int kMaskedBytes = 64;

struct ByteMasks {
  ByteMask line_feed, carriage_return, cut, capital;
  ByteMask last_letter;  // one of kLastLetters
};

static_assert(sizeof kCutBytes == 3 && sizeof kLastLetters == 4,
              "the masks compare with three cuts and four last letters");

// `bytes` as the last bytes of an eight-byte word, the rest NUL.
constexpr ByteMask WordTail(std::string_view bytes) {
  ByteMask word = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    word |= ByteMask{static_cast<unsigned char>(bytes[i])}
            << (8 * (8 - bytes.size() + i));
  }
  return word;
}

// The last `n` bytes of a word.
constexpr ByteMask LastBytes(std::size_t n) {
  return n == 0 ? 0 : ~ByteMask{0} << (8 * (8 - n));
}

// Each row's keyword as the tail of a word and the bytes it fills (PREFIX
// twice, which costs nothing), and by each byte the rows whose keywords end
// in it or have it next to last, which part most near misses from every
// keyword at once; a dropped return may stand next to last in any.
static_assert(kKeywordCount <= 8, "a bit for each row in a byte");
struct Tails {
  std::array<ByteMask, kKeywordCount> words{};
  std::array<ByteMask, kKeywordCount> masks{};
  std::array<unsigned char, 256> last{}, next_to_last{};
};
// Made when the program starts, from the keywords' table.
const Tails kTails = [] {
  Tails tails;
  tails.next_to_last['\r'] = 0xFF;
  for (std::size_t row = 0; row < kKeywordCount; ++row) {
    const std::string_view keyword(kKeywords[row]);
    const auto bit = static_cast<unsigned char>(1u << row);
    tails.words[row] = WordTail(keyword);
    tails.masks[row] = LastBytes(keyword.size());
    tails.last[static_cast<unsigned char>(keyword.back())] |= bit;
    tails.next_to_last[static_cast<unsigned char>(keyword.end()[-2])] |= bit;
  }
  return tails;
}();

[[gnu::always_inline]] inline ByteMask Below(int bit) {
  return bit >= 64 ? ~ByteMask{0} : (ByteMask{1} << bit) - 1;
}

// The set bits of a mask: by the processor's POPCNT, or by shifts and adds.
template <bool kPopcnt>
[[gnu::always_inline]] inline int CountBits(ByteMask bits) {
  if constexpr (kPopcnt) {
    return __builtin_popcountll(bits);
  }
  constexpr ByteMask kOnes = ~ByteMask{0} / 255;
  bits -= (bits >> 1) & kOnes * 0x55;
  bits = (bits & kOnes * 0x33) + ((bits >> 2) & kOnes * 0x33);
  bits = (bits + (bits >> 4)) & kOnes * 0x0F;
  return static_cast<int>((bits * kOnes) >> 56);
}

// True unless no keyword surely ends at `last`, a last letter in the
// content of the piece from `start`; the bytes from `lowest` on may be read.
[[gnu::always_inline]] inline bool MayEndKeyword(const unsigned char* lowest,
                                                 const unsigned char* start,
                                                 const unsigned char* last) {
  // The eight bytes that end at `last` as one word, those before the piece
  // as NUL; in one read wherever all eight are at hand.
  ByteMask word;
  const auto before = static_cast<std::size_t>(last - start) + 1;
  if (last + 1 - lowest >= 8) {
    std::memcpy(&word, last - 7, sizeof word);
    if (before < sizeof word) {
      word &= LastBytes(before);
    }
  } else {
    unsigned char bytes[sizeof word] = {};
    std::memcpy(bytes + sizeof word - before, start, before);
    std::memcpy(&word, bytes, sizeof word);
  }
  // A carriage return is dropped from the piece, so the letters around it
  // meet: only the exact way can tell what they spell.
  constexpr ByteMask kOnes = ~ByteMask{0} / 255;
  const ByteMask others = (word ^ kOnes * '\r') | ~LastBytes(kLongestKeyword);
  if (((others - kOnes) & ~others & kOnes * 0x80) != 0) {
    return true;
  }
  // Every row compared, without a branch on each: almost none matches.
  bool found = false;
#pragma GCC unroll 8
  for (std::size_t i = 0; i < kKeywordCount; ++i) {
    found |= (word & kTails.masks[i]) == kTails.words[i];
  }
  return found;
}

// The loop, for masks found through `setup`; see SkipFunction.
template <typename MaskSetup>
[[gnu::always_inline]] inline SkippedPieces SkipBlocks(
    const MaskSetup& setup, const unsigned char* p, const unsigned char* end) {
  const unsigned char* const lowest = p;
  const unsigned char* start = p;  // the piece going on
  std::size_t stored = 0;          // its bytes, carriage returns not counted
  bool cut = false;                // its content has ended at a cut
  ByteMask letters_before = 0;     // capitals and returns of the last block
  std::size_t count = 0;
  for (; end - p >= kMaskedBytes; p += kMaskedBytes) {
    const ByteMasks masks = MaskBytes(setup, p);
    // Pieces end at line feeds, as a rule; only the piece going on can
    // reach kPieceLength bytes before one here: where it ends, PieceEnd says.
    ByteMask ends = masks.line_feed;
    const int first_feed = ends != 0 ? __builtin_ctzll(ends) : kMaskedBytes;
    const ByteMask returns = masks.carriage_return;
    if (stored + static_cast<std::size_t>(first_feed) >= kPieceLength) {
      // The masks hold the rule's look: no line feed, as a rule no return.
      const int span = static_cast<int>(PieceSpan(p, end, stored));
      const unsigned char* const piece_end =
          (returns & Below(span)) == 0 ? PieceEndPastPlain(p, end, stored)
                                       : PieceEndPastReturns(p, end, stored);
      if (piece_end == nullptr) {
        return {start, count};
      }
      const auto last = piece_end - p - 1;
      if (last < first_feed) {
        ends |= ByteMask{1} << last;
      }
    }
    const ByteMask cuts = masks.cut;
    // A keyword ends at a last letter, in content, after as many capitals
    // as the shortest keyword has, returns counted, as a dropped one joins
    // the letters around it: runs of two, four, six, from the last block.
    static_assert(kShortestKeyword == 6);
    const ByteMask letters = masks.capital | returns;
    const ByteMask back = letters_before;
    const ByteMask pairs = letters & (letters << 1 | back >> 63);
    const ByteMask pairs_back = back & back << 1;
    const ByteMask fours = pairs & (pairs << 2 | pairs_back >> 62);
    ByteMask candidates =
        masks.last_letter & fours & (pairs << 4 | pairs_back >> 60);
    if (candidates != 0) {
      // Not those in a comment: from the first cut of a piece to its end.
      // Adding the cuts to the complement of the fresh starts sends a carry
      // from each cut up to the next start, flipping every bit on the way.
      const ByteMask starts = ends << 1 | (start == p ? ByteMask{1} : 0);
      const ByteMask fresh = ~(starts & ~cuts);
      const ByteMask sum = fresh + cuts + (cut ? 1 : 0);
      candidates &= ~(((sum ^ fresh) | cuts) & fresh);
    }
    letters_before = letters;
    while (candidates != 0) {
      const int bit = __builtin_ctzll(candidates);
      candidates &= candidates - 1;
      // Six letters stand before: p[bit - 1] is at hand.
      if ((kTails.last[p[bit]] & kTails.next_to_last[p[bit - 1]]) == 0) {
        continue;
      }
      const ByteMask ends_before = ends & Below(bit);
      const unsigned char* const piece_start =
          ends_before != 0 ? p + 63 - __builtin_clzll(ends_before) + 1 : start;
      if (MayEndKeyword(lowest, piece_start, p + bit)) {
        return {piece_start,
                count + static_cast<std::size_t>(
                            CountBits<MaskSetup::kPopcnt>(ends_before))};
      }
    }
    if (ends == 0) {
      stored += static_cast<std::size_t>(
          kMaskedBytes - CountBits<MaskSetup::kPopcnt>(returns));
      cut = cut || cuts != 0;
      continue;
    }
    count += static_cast<std::size_t>(CountBits<MaskSetup::kPopcnt>(ends));
    const int last_end = 63 - __builtin_clzll(ends);
    const ByteMask after = ~Below(last_end + 1);
    start = p + last_end + 1;
    stored = static_cast<std::size_t>(
        63 - last_end - CountBits<MaskSetup::kPopcnt>(returns & after));
    cut = (cuts & after) != 0;
  }
  const SkippedPieces rest = SkipPiecesByBytes(start, end);
  return {rest.resume, count + rest.count};
}

// "A" to "Z" moved to the bottom of the signed range, for one comparison.
constexpr char kToBottom = static_cast<char>(128 - 'A');
constexpr char kPastZ = static_cast<char>(-128 + 26);

// The bytes that the masks are made of: a line feed, a carriage return,
// the three cuts and the four last letters, each in every lane.
const int kNeedles = 9;
char Needle(int i) {
  return i < 2 ? "\n\r"[i] : i < 5 ? kCutBytes[i - 2] : kLastLetters[i - 5];
}

template <bool kCountsBits>
struct Sse2Setup {
  static constexpr bool kPopcnt = kCountsBits;
  __m128i to_bottom, past_z, needles[kNeedles];
};

template <bool kPopcnt>
[[gnu::always_inline]] inline Sse2Setup<kPopcnt> SetUpSse2() {
  Sse2Setup<kPopcnt> setup{_mm_set1_epi8(kToBottom), _mm_set1_epi8(kPastZ), {}};
  for (int i = 0; i < kNeedles; ++i) {
    setup.needles[i] = _mm_set1_epi8(Needle(i));
  }
  return setup;
}

// The bytes of `v` equal to any of `size` needles from `set`, as bits from
// bit `16 * part` on.
[[gnu::always_inline]] inline ByteMask Gather16(__m128i v, const __m128i* set,
                                                int size, int part) {
  __m128i any = _mm_cmpeq_epi8(v, set[0]);
  for (int i = 1; i < size; ++i) {
    any = _mm_or_si128(any, _mm_cmpeq_epi8(v, set[i]));
  }
  return ByteMask{static_cast<std::uint16_t>(_mm_movemask_epi8(any))}
         << (16 * part);
}

template <bool kPopcnt>
[[gnu::always_inline]] inline ByteMasks MaskBytes(
    const Sse2Setup<kPopcnt>& setup, const unsigned char* bytes) {
  ByteMasks masks{};
#pragma GCC unroll 4
  for (int part = 0; part < kMaskedBytes / 16; ++part) {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    masks.line_feed |= Gather16(v, setup.needles, 1, part);
    masks.carriage_return |= Gather16(v, setup.needles + 1, 1, part);
    masks.cut |= Gather16(v, setup.needles + 2, 3, part);
    masks.last_letter |= Gather16(v, setup.needles + 5, 4, part);
    const __m128i capital =
        _mm_cmplt_epi8(_mm_add_epi8(v, setup.to_bottom), setup.past_z);
    masks.capital |=
        ByteMask{static_cast<std::uint16_t>(_mm_movemask_epi8(capital))}
        << (16 * part);
  }
  return masks;
}

// The same 64 bytes in halves of 32 with AVX2, inside the functions that
// may use it, which take in everything else (flatten). A byte's needles are
// looked up by its two halves as the bits of one byte, each bit for one high
// half and some low halves: the line feed bit 7, the return bit 6, the cuts
// bits 0 to 2, D and M bit 3, X and P bit 4.
const unsigned char kNeedleBits[kNeedles] = {0x80, 0x40, 1, 2, 4, 8, 16, 8, 16};

struct Avx2Setup {
  static constexpr bool kPopcnt = true;
  __m256i low, high, to_bottom, past_z;
};

[[gnu::target("avx2")]] inline __m256i Twice(const unsigned char* table) {
  return _mm256_broadcastsi128_si256(
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
}

[[gnu::target("avx2")]] inline Avx2Setup SetUpAvx2() {
  unsigned char low[16] = {}, high[16] = {};
  for (int i = 0; i < kNeedles; ++i) {
    const auto needle = static_cast<unsigned char>(Needle(i));
    low[needle & 15] |= kNeedleBits[i];
    high[needle >> 4] |= kNeedleBits[i];
  }
  return {Twice(low), Twice(high), _mm256_set1_epi8(kToBottom),
          _mm256_set1_epi8(kPastZ)};
}

[[gnu::target("avx2")]] inline ByteMask Bits32(__m256i v, int part) {
  return ByteMask{static_cast<std::uint32_t>(_mm256_movemask_epi8(v))}
         << (32 * part);
}

// Bit 7 set where any of the bits `group` is: carried there by adding 0x7F.
[[gnu::target("avx2")]] inline __m256i AnyOf(__m256i needles, char group) {
  return _mm256_add_epi8(_mm256_and_si256(needles, _mm256_set1_epi8(group)),
                         _mm256_set1_epi8(0x7F));
}

[[gnu::target("avx2")]] inline ByteMasks MaskBytes(const Avx2Setup& setup,
                                                   const unsigned char* bytes) {
  ByteMasks masks{};
#pragma GCC unroll 2
  for (int part = 0; part < 2; ++part) {
    const __m256i v =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * part));
    // A byte from 0x80 up finds nothing in the low half's table.
    const __m256i high_half =
        _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(15));
    const __m256i needles =
        _mm256_and_si256(_mm256_shuffle_epi8(setup.low, v),
                         _mm256_shuffle_epi8(setup.high, high_half));
    masks.line_feed |= Bits32(needles, part);
    masks.carriage_return |= Bits32(_mm256_slli_epi16(needles, 1), part);
    masks.cut |= Bits32(AnyOf(needles, 1 | 2 | 4), part);
    masks.last_letter |= Bits32(AnyOf(needles, 8 | 16), part);
    masks.capital |= Bits32(
        _mm256_cmpgt_epi8(setup.past_z, _mm256_add_epi8(v, setup.to_bottom)),
        part);
  }
  return masks;
}

SkippedPieces SkipPiecesSse2(const unsigned char* p, const unsigned char* end) {
  return SkipBlocks(SetUpSse2<false>(), p, end);
}
[[gnu::target("popcnt")]] SkippedPieces SkipPiecesSse2Popcnt(
    const unsigned char* p, const unsigned char* end) {
  return SkipBlocks(SetUpSse2<true>(), p, end);
}
[[gnu::target("avx2,popcnt"), gnu::flatten]] SkippedPieces SkipPiecesAvx2(
    const unsigned char* p, const unsigned char* end) {
  return SkipBlocks(SetUpAvx2(), p, end);
}

}  // namespace

const SkipBuild* SkipBuilds(std::size_t* count) {
  // Looked at once, by what the processor has.
  static const bool popcnt = __builtin_cpu_supports("popcnt");
  static const SkipBuild kBuilds[] = {
      {"Avx2",
       popcnt && __builtin_cpu_supports("avx2") ? SkipPiecesAvx2 : nullptr},
      {"Sse2Popcnt", popcnt ? SkipPiecesSse2Popcnt : nullptr},
      {"Sse2", SkipPiecesSse2},
      {"Bytes", SkipPiecesByBytes}};
  *count = sizeof kBuilds / sizeof kBuilds[0];
  return kBuilds;
}

}  // namespace pfx
