// The fast way through the input: its bytes looked at 64 at a time, and
// only the line pieces that may hold a keyword read byte by byte and
// handed on.
#pragma once

#include <string_view>

#include "input/block_scan.h"
#include "input/line_reader.h"

namespace pfx {

// Reads `input` to its end in line pieces exactly as ReadLinePiece cuts
// them, counting each in LineCount, and calls `match` with the content of
// every piece (the bytes before its first ";", "#" or NUL) that holds one
// of the keyword map's keywords, and of a few that only might. Pieces sure
// to hold none are counted and skipped: matching them would find nothing.
// Reads with the fastest of BlockScanFunctions.
void ScanPieces(InputFile& input, void (*match)(std::string_view content));

// The same, reading with `scan_blocks`, one of BlockScanFunctions.
void ScanPieces(InputFile& input, void (*match)(std::string_view content),
                BlockScanFunction scan_blocks);

}  // namespace pfx
