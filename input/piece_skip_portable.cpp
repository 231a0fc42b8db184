// Every processor but x86-64: the byte loop is the one build.
#include "input/piece_skip.h"

namespace pfx {

std::span<const SkipFunction> SkipFunctions() {
  static constexpr SkipFunction kOnly[] = {SkipPiecesByBytes};
  return kOnly;
}

}  // namespace pfx
