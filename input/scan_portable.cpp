// Processors without a faster way of their own: the portable build of the
// loop only.
#include "input/block_scan_loop.h"

namespace pfx {

std::span<const MaskFunction> MaskFunctions() {
  static constexpr MaskFunction kFunctions[] = {MaskBytesPortable};
  return kFunctions;
}

std::span<const BlockScanFunction> BlockScanFunctions() {
  static constexpr BlockScanFunction kFunctions[] = {ScanBytesPortable};
  return kFunctions;
}

}  // namespace pfx
