// A large valid CBV prefix file: every list full, the rest comment lines.
#pragma once

#include <cstddef>
#include <string>

namespace pfx_bench {

// Returns about `bytes` bytes of DOS text: one THISCOD and one PFXTYP line,
// 600 lines for each other keyword, spread among comment lines.
std::string MakeLargeInput(std::size_t bytes);

}  // namespace pfx_bench
