// Small in-place string routines used to clean values.
#pragma once

#include <cstddef>

namespace pfx {

// Removes every occurrence of `character` from the terminated `text`.
void RemoveChar(char* text, char character);

// Ends the terminated `text` after its first `n` characters; a shorter
// text is unchanged.
void TruncateString(char* text, std::size_t n);

}  // namespace pfx
