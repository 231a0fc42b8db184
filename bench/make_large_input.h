// Large valid CBV prefix files: every list full, the rest filler lines of
// one shape.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pfx_bench {

// The shapes of filler line that the benchmarks time.
enum class Filler {
  kTypical,          // comment lines of about 60 bytes
  kShort,            // lines of about 10 bytes
  kLong,             // lines of 100 to 240 bytes, split into 80-byte pieces
  kCarriageReturns,  // carriage returns inside the lines
  kNearKeywords,     // lower case, cut short and one letter off keywords
};

// The filler named `name` ("typical", "short", "long", "cr", "near");
// false when there is none of that name.
bool FillerNamed(std::string_view name, Filler& filler);

// Returns about `bytes` bytes of DOS text: one THISCOD and one PFXTYP line,
// 600 lines for each other keyword, then filler lines of the given shape.
std::string MakeLargeInput(std::size_t bytes, Filler filler = Filler::kTypical);

}  // namespace pfx_bench
