// x86-64: the loop built with SSE2, which every such processor has, and
// again with AVX2 and the bit instructions that come with it, for the
// processors that have those; sixteen or thirty-two bytes are compared at
// once, and one instruction gathers a bit from each. The portable build
// comes last, so that the tests check it here too.
#include <immintrin.h>

#include "input/block_scan_loop.h"

namespace pfx {

namespace {

#define PFX_INLINE [[gnu::always_inline]] inline
#define PFX_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

// "A" to "Z" moved to the bottom of the signed range, so that one signed
// comparison finds them.
constexpr char kToBottom = static_cast<char>(128 - 'A');
constexpr char kPastZ = static_cast<char>(-128 + 26);

struct Sse2MaskSetup {
  __m128i line_feed, carriage_return, semicolon, hash, to_bottom, past_z;
  __m128i letters[4];
};

PFX_INLINE Sse2MaskSetup SetUpSse2(const MaskLetters& letters) {
  Sse2MaskSetup setup = {_mm_set1_epi8('\n'),
                         _mm_set1_epi8('\r'),
                         _mm_set1_epi8(';'),
                         _mm_set1_epi8('#'),
                         _mm_set1_epi8(kToBottom),
                         _mm_set1_epi8(kPastZ),
                         {}};
  for (int i = 0; i < 4; ++i) {
    setup.letters[i] = _mm_set1_epi8(static_cast<char>(letters.letters[i]));
  }
  return setup;
}

PFX_INLINE ByteMask Gather16(__m128i flags, int part) {
  return static_cast<ByteMask>(
             static_cast<std::uint16_t>(_mm_movemask_epi8(flags)))
         << (16 * part);
}

PFX_INLINE ByteMasks MaskBytes(const Sse2MaskSetup& setup,
                               const unsigned char* bytes) {
  ByteMasks masks{};
#pragma GCC unroll 4
  for (int part = 0; part < kMaskedBytes / 16; ++part) {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    masks.line_feed |= Gather16(_mm_cmpeq_epi8(v, setup.line_feed), part);
    masks.carriage_return |=
        Gather16(_mm_cmpeq_epi8(v, setup.carriage_return), part);
    masks.cut |=
        Gather16(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, setup.semicolon),
                                           _mm_cmpeq_epi8(v, setup.hash)),
                              _mm_cmpeq_epi8(v, _mm_setzero_si128())),
                 part);
    masks.upper |= Gather16(
        _mm_cmplt_epi8(_mm_add_epi8(v, setup.to_bottom), setup.past_z), part);
    masks.letter |= Gather16(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, setup.letters[0]),
                                  _mm_cmpeq_epi8(v, setup.letters[1])),
                     _mm_or_si128(_mm_cmpeq_epi8(v, setup.letters[2]),
                                  _mm_cmpeq_epi8(v, setup.letters[3]))),
        part);
  }
  return masks;
}

// A set of bytes below 0x80 with no two sharing their low four bits, as
// a table that a byte shuffle looks each byte up in: an entry holds the
// one byte of the set with those low bits, or 0x80, which no such byte
// equals. A byte from 0x80 up looks up 0, which it does not equal either.
struct ShuffleSet {
  bool usable;
  unsigned char entries[16];
};

ShuffleSet ShuffleSetOf(const unsigned char* bytes, int count) {
  ShuffleSet set{true, {}};
  for (unsigned char& entry : set.entries) {
    entry = 0x80;
  }
  for (int i = 0; i < count; ++i) {
    unsigned char& entry = set.entries[bytes[i] & 0x0F];
    set.usable =
        set.usable && bytes[i] < 0x80 && (entry == 0x80 || entry == bytes[i]);
    entry = bytes[i];
  }
  return set;
}

struct Avx2MaskSetup {
  __m256i line_feed, carriage_return, to_bottom, past_z;
  __m256i cuts;  // the cut bytes as a shuffle table
  bool letters_by_table;
  __m256i letter_table;
  __m256i letters[4];
};

PFX_AVX2 __m256i ShuffleTable(const ShuffleSet& set) {
  const __m128i half =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(set.entries));
  return _mm256_broadcastsi128_si256(half);
}

PFX_AVX2 Avx2MaskSetup SetUpAvx2(const MaskLetters& letters) {
  constexpr unsigned char kCuts[] = {';', '#', 0};
  const ShuffleSet letter_set = ShuffleSetOf(letters.letters, 4);
  Avx2MaskSetup setup = {_mm256_set1_epi8('\n'),
                         _mm256_set1_epi8('\r'),
                         _mm256_set1_epi8(kToBottom),
                         _mm256_set1_epi8(kPastZ),
                         ShuffleTable(ShuffleSetOf(kCuts, 3)),
                         letter_set.usable,
                         ShuffleTable(letter_set),
                         {}};
  for (int i = 0; i < 4; ++i) {
    setup.letters[i] = _mm256_set1_epi8(static_cast<char>(letters.letters[i]));
  }
  return setup;
}

// The bytes of `v` that are in the set that `table` holds.
PFX_AVX2 __m256i InShuffleSet(__m256i v, __m256i table) {
  return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, v), v);
}

PFX_AVX2 ByteMask Gather32(__m256i flags, int part) {
  return static_cast<ByteMask>(
             static_cast<std::uint32_t>(_mm256_movemask_epi8(flags)))
         << (32 * part);
}

PFX_AVX2 ByteMasks MaskBytes(const Avx2MaskSetup& setup,
                             const unsigned char* bytes) {
  ByteMasks masks{};
#pragma GCC unroll 2
  for (int part = 0; part < kMaskedBytes / 32; ++part) {
    const __m256i v =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * part));
    masks.line_feed |= Gather32(_mm256_cmpeq_epi8(v, setup.line_feed), part);
    masks.carriage_return |=
        Gather32(_mm256_cmpeq_epi8(v, setup.carriage_return), part);
    masks.cut |= Gather32(InShuffleSet(v, setup.cuts), part);
    masks.upper |= Gather32(
        _mm256_cmpgt_epi8(setup.past_z, _mm256_add_epi8(v, setup.to_bottom)),
        part);
    masks.letter |= Gather32(
        setup.letters_by_table
            ? InShuffleSet(v, setup.letter_table)
            : _mm256_or_si256(
                  _mm256_or_si256(_mm256_cmpeq_epi8(v, setup.letters[0]),
                                  _mm256_cmpeq_epi8(v, setup.letters[1])),
                  _mm256_or_si256(_mm256_cmpeq_epi8(v, setup.letters[2]),
                                  _mm256_cmpeq_epi8(v, setup.letters[3]))),
        part);
  }
  return masks;
}

ByteMasks MaskBytesSse2(const unsigned char* bytes,
                        const MaskLetters& letters) {
  return MaskBytes(SetUpSse2(letters), bytes);
}

PFX_AVX2 ByteMasks MaskBytesAvx2(const unsigned char* bytes,
                                 const MaskLetters& letters) {
  return MaskBytes(SetUpAvx2(letters), bytes);
}

BlockStop ScanBlocksSse2(FastPiece& piece, const BlockTables& tables,
                         const unsigned char* lowest, const unsigned char* p,
                         const unsigned char* end) {
  return ScanBlocks<false>(SetUpSse2(tables.mask_letters), piece, tables,
                           lowest, p, end);
}

// Flattened: the loop, and the AVX2 routines it calls, are all built into
// this one function, which has the instructions that they need.
PFX_AVX2 __attribute__((flatten)) BlockStop ScanBlocksAvx2(
    FastPiece& piece, const BlockTables& tables, const unsigned char* lowest,
    const unsigned char* p, const unsigned char* end) {
  return ScanBlocks<true>(SetUpAvx2(tables.mask_letters), piece, tables, lowest,
                          p, end);
}

// AVX2 and the bit instructions, or none: the first entry, or not.
std::size_t FirstUsable() {
  static const bool has_avx2 =
      __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
      __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
  return has_avx2 ? 0 : 1;
}

#undef PFX_AVX2
#undef PFX_INLINE

}  // namespace

std::span<const MaskFunction> MaskFunctions() {
  static constexpr MaskFunction kAll[] = {MaskBytesAvx2, MaskBytesSse2,
                                          MaskBytesPortable};
  return std::span<const MaskFunction>(kAll).subspan(FirstUsable());
}

std::span<const BlockScanFunction> BlockScanFunctions() {
  static constexpr BlockScanFunction kAll[] = {ScanBlocksAvx2, ScanBlocksSse2,
                                               ScanBytesPortable};
  return std::span<const BlockScanFunction>(kAll).subspan(FirstUsable());
}

}  // namespace pfx
