// Every processor but x86-64: the byte loop is the one build.
#include "input/piece_skip.h"

namespace pfx {

const SkipBuild* SkipBuilds(std::size_t* count) {
  static const SkipBuild kOnly[] = {{"Bytes", SkipPiecesByBytes}};
  *count = sizeof kOnly / sizeof kOnly[0];
  return kOnly;
}

}  // namespace pfx
