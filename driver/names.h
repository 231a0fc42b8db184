// The names the program gives files: the one under which a DOS name is
// listed where case tells names apart, and the numbered names beside it.
#pragma once

#include <cstddef>

namespace pfx {

// Room for a numbered name, CALLSCRN.T07, or a case variant of a name.
const std::size_t kNameSize = 16;

// Puts in `into` the name under which `name` is listed in the current
// directory: itself when listed, else its first case variant in byte
// order, as a DOS disk copied where case tells apart may hold it. False
// when the directory could not be listed to its end: `into` is `name`.
bool FindName(char* into, const char* name);

// Puts in `into` `name` with its extension made `letter` and the digits
// of `number`: CALLSCRN.CFG, 'T' and 7 give CALLSCRN.T07, a name any FAT
// disk holds. False for a name with no extension or too long.
bool NumberedName(char* into, const char* name, char letter, int number);

const int kNumberedNames = 100;  // 00 to 99

}  // namespace pfx
