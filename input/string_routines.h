// Small string routines: cleaning a value in place, finding a marked byte.
#pragma once

namespace pfx {

// Removes every occurrence of `character` from the terminated `text`.
void RemoveChar(char* text, char character);

// The first byte from `p` on that `marks` marks (not 0 there), of which
// the caller makes sure there is one. A routine of its own: a loop kept
// this small stays in an old PC's registers.
const char* FirstMarked(const char* p, const unsigned char* marks);

}  // namespace pfx
