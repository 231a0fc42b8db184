// Processors without a faster way of their own: the portable one only.
#include "input/byte_masks.h"

namespace pfx {

std::span<const MaskFunction> MaskFunctions() {
  static constexpr MaskFunction kFunctions[] = {MaskBytesPortable};
  return kFunctions;
}

}  // namespace pfx
