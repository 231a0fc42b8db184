// x86-64: sixteen bytes compared at once with SSE2, which every such
// processor has, or thirty-two with AVX2 where the processor has that, and
// one instruction to gather a bit from each.
#include <immintrin.h>

#include "input/byte_masks.h"

namespace pfx {

namespace {

// "A" to "Z" moved to the bottom of the signed range, so that one signed
// comparison finds them.
constexpr char kToBottom = static_cast<char>(128 - 'A');
// "A" is 65, and 65 + 63 = 128 wraps to -128; "Z" becomes -103, the last value below this bound of
// -102. The neighbours fall outside: "@" becomes 127 and "[" becomes -102 itself.
constexpr char kPastZ = static_cast<char>(-128 + 26);

// Four loads of sixteen bytes each give sixteen bits, which are or-ed into their own quarter of
// every mask. Reads exactly kMaskedBytes bytes, so the caller must have that many at hand; `bytes`
// needs no alignment.
ByteMasks MaskBytesSse2(const unsigned char* bytes,
                        const MaskLetters& letters) {
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i carriage_return = _mm_set1_epi8('\r');
  const __m128i semicolon = _mm_set1_epi8(';');
  const __m128i hash = _mm_set1_epi8('#');
  const __m128i nul = _mm_setzero_si128();
  const __m128i to_bottom = _mm_set1_epi8(kToBottom);
  const __m128i past_z = _mm_set1_epi8(kPastZ);
  __m128i letter[4];
  for (int i = 0; i < 4; ++i) {
    letter[i] = _mm_set1_epi8(static_cast<char>(letters.letters[i]));
  }
  // Widened to 64 bits before the shift, because part 3 moves its bits up by 48, more than an int
  // can take.
  const auto gather = [](__m128i flags, int part) {
    return static_cast<ByteMask>(
               static_cast<std::uint16_t>(_mm_movemask_epi8(flags)))
           << (16 * part);
  };
  ByteMasks masks{};
  for (int part = 0; part < kMaskedBytes / 16; ++part) {
    const __m128i v =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
    masks.line_feed |= gather(_mm_cmpeq_epi8(v, line_feed), part);
    masks.carriage_return |= gather(_mm_cmpeq_epi8(v, carriage_return), part);
    masks.cut |= gather(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, semicolon),
                                                  _mm_cmpeq_epi8(v, hash)),
                                     _mm_cmpeq_epi8(v, nul)),
                        part);
    // SSE2 compares bytes only as signed, hence the move. The addition wraps, so bytes from 0x80
    // up stay outside too: 0x80 becomes -65, not below -102.
    masks.upper |=
        gather(_mm_cmplt_epi8(_mm_add_epi8(v, to_bottom), past_z), part);
    masks.letter |=
        gather(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, letter[0]),
                                         _mm_cmpeq_epi8(v, letter[1])),
                            _mm_or_si128(_mm_cmpeq_epi8(v, letter[2]),
                                         _mm_cmpeq_epi8(v, letter[3]))),
               part);
  }
  return masks;
}

// The step through uint32_t matters: a flag on byte 31 makes the int result negative, and widening
// that directly would set bits 32 to 63 as well, flagging bytes of the other half.
__attribute__((target("avx2"))) ByteMask Gather32(__m256i flags, int part) {
  return static_cast<ByteMask>(
             static_cast<std::uint32_t>(_mm256_movemask_epi8(flags)))
         << (32 * part);
}

// The same steps in two parts of thirty-two bytes. The target attribute lets this function use
// AVX2 whatever the rest of the build is set to, so it may run only after the processor has been
// asked for AVX2.
__attribute__((target("avx2"))) ByteMasks MaskBytesAvx2(
    const unsigned char* bytes, const MaskLetters& letters) {
  const __m256i line_feed = _mm256_set1_epi8('\n');
  const __m256i carriage_return = _mm256_set1_epi8('\r');
  const __m256i semicolon = _mm256_set1_epi8(';');
  const __m256i hash = _mm256_set1_epi8('#');
  const __m256i nul = _mm256_setzero_si256();
  const __m256i to_bottom = _mm256_set1_epi8(kToBottom);
  const __m256i past_z = _mm256_set1_epi8(kPastZ);
  __m256i letter[4];
  for (int i = 0; i < 4; ++i) {
    letter[i] = _mm256_set1_epi8(static_cast<char>(letters.letters[i]));
  }
  ByteMasks masks{};
  for (int part = 0; part < kMaskedBytes / 32; ++part) {
    const __m256i v =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32 * part));
    masks.line_feed |= Gather32(_mm256_cmpeq_epi8(v, line_feed), part);
    masks.carriage_return |=
        Gather32(_mm256_cmpeq_epi8(v, carriage_return), part);
    masks.cut |= Gather32(
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, semicolon),
                                        _mm256_cmpeq_epi8(v, hash)),
                        _mm256_cmpeq_epi8(v, nul)),
        part);
    // AVX2 has no less-than for bytes, so the operands are swapped: bound greater than moved byte.
    masks.upper |= Gather32(
        _mm256_cmpgt_epi8(past_z, _mm256_add_epi8(v, to_bottom)), part);
    masks.letter |= Gather32(
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, letter[0]),
                                        _mm256_cmpeq_epi8(v, letter[1])),
                        _mm256_or_si256(_mm256_cmpeq_epi8(v, letter[2]),
                                        _mm256_cmpeq_epi8(v, letter[3]))),
        part);
  }
  return masks;
}

}  // namespace

// Fastest first, since ScanPieces by default takes the front of a list in this order. Without AVX2
// the span starts at index 1, leaving SSE2 and the portable way. The array is static, so the span
// stays valid after the return.
std::span<const MaskFunction> MaskFunctions() {
  static constexpr MaskFunction kAll[] = {MaskBytesAvx2, MaskBytesSse2,
                                          MaskBytesPortable};
  static const bool has_avx2 = __builtin_cpu_supports("avx2");
  return std::span<const MaskFunction>(kAll).subspan(has_avx2 ? 0 : 1);
}

}  // namespace pfx
