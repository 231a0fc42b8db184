// Small in-place string routines used to clean values.
#pragma once

#include <cstddef>
#include <string_view>

namespace pfx {

// Removes every occurrence of `character` from the terminated `text`.
void RemoveChar(char* text, char character);

// Ends the terminated `text` after its first `n` characters; a shorter
// text is unchanged.
void TruncateString(char* text, std::size_t n);

// True if `text` holds a byte from 0x20 (the blank) to 0x7E; false for an
// empty text.
bool HasPrintable(std::string_view text);

}  // namespace pfx
