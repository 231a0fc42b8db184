// Writes the keyword map as the validator's configuration file.
#pragma once

#include <cstdint>

#include "output/text_output.h"
#include "platform/platform.h"

namespace pfx {

// The prefix type from the first PFXTYP value, read as a decimal number
// with its low 16 bits taken as a signed number; 0 when there is none.
// Greater than 0 means the prefix list holds toll prefixes.
std::int16_t PrefixType();

// Writes every list of the keyword map but PFXTYP and the prefix list not
// chosen by the prefix type, each after its comment block, under its
// header and ended by blank lines; `when` is the time of the generated-by
// line. Returns false as soon as a write fails; what is still buffered is
// the caller's to flush.
bool WriteConfig(TextOutput& file, const DateTime& when);

}  // namespace pfx
