// Fills the keyword map from a CBV prefix file.
#pragma once

#include <string_view>

#include "input/line_reader.h"

namespace pfx {

// Reads `input` to its end, line piece by line piece, and stores every
// value in the keyword map, warning about each value it changed or skipped.
// Ends the run with "Too many %s in CBV prefix file!" when a list is full.
// Stops at a read error, leaving input.readError set for the caller.
// Looks at each byte once and matches only the pieces that hold a
// keyword; it does exactly what ReadPrefixFileByPieces does.
void ReadPrefixFile(InputFile& input);

// The same reading done the plain way, a piece at a time with
// ReadLinePiece, each piece cut at its comment and matched by ParseLine:
// the reference that ReadPrefixFile is tested against.
void ReadPrefixFileByPieces(InputFile& input);

// Matches one comment-free line against every keyword row, in map order,
// and stores a cleaned copy of each value it finds.
void ParseLine(std::string_view line);

}  // namespace pfx
