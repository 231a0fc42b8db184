// Small string routines: cleaning a value in place, finding a marked byte.
#pragma once

namespace pfx {

// Removes every occurrence of `character` from the terminated `text`.
void RemoveChar(char* text, char character);

// The first byte from `p` up to `last`, `last` included, that `marks` marks
// (not 0 there), or `last` + 1. A routine of its own: a caller's loop
// kept this small stays in an old PC's registers.
const unsigned char* FirstMarked(const unsigned char* p,
                                 const unsigned char* last,
                                 const unsigned char* marks);

}  // namespace pfx
