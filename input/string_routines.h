// Small string routines: cleaning a value in place, finding a marked byte.
#pragma once

namespace pfx {

// Removes every occurrence of `character` from the terminated `text`.
void RemoveChar(char* text, char character);

// The first byte from `p` on that `marks` marks (not 0 there); there must
// be one. A routine of its own, whose loop an old PC keeps in registers.
const char* FirstMarked(const char* p, const unsigned char* marks);

}  // namespace pfx
