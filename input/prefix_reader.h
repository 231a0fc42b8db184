// Fills the keyword map from a CBV prefix file.
#pragma once

#include <cstddef>

#include "input/line_reader.h"
#include "input/piece_skip.h"

namespace pfx {

// Reads `input` to its end and stores every value in the keyword map,
// warning about each value it changed or skipped. Ends the run with "Too
// many %s in CBV prefix file!" when a list is full. Stops at a read error,
// leaving input.read_error set. Pieces that surely hold no keyword are only
// counted, by `skip` (by default the fastest build); keyword lines go by a
// path of their own if `keyword_lines` (by default); the rest as the plain
// reader reads them.
void ReadPrefixFile(InputFile& input);
void ReadPrefixFile(InputFile& input, SkipFunction skip, bool keyword_lines);

// The same reading done the plain way, every piece cut by ReadLinePiece
// and its content matched by ParseLine: the reference that ReadPrefixFile
// is tested against.
void ReadPrefixFileByPieces(InputFile& input);

// Matches one piece's content, the `size` bytes at `line`, against every
// keyword row, in map order, and stores a cleaned copy of each value it
// finds. The byte after the content, `line[size]`, must be a cut byte or
// the piece's terminator, as a LinePiece's is.
void ParseLine(const char* line, std::size_t size);

}  // namespace pfx
