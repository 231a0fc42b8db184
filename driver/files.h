// Opening the program's two files. The rest of the program never sees a
// path: it gets an open input or output from here.
#pragma once

#include <cstdio>

#include "input/line_reader.h"

namespace pfx {

inline constexpr const char* kInputName = "PREFIXES.TXT";
inline constexpr const char* kOutputName = "CALLSCRN.CFG";

// Opens the named file for reading as a binary stream; ends the run with
// "Open failed on file: %s" when it cannot be opened.
InputFile OpenForReadOrDie(const char* name);

// Closes the input; ends the run with "Read failed on file: %s" when
// reading it stopped at a read error.
void CloseInputOrDie(InputFile& input, const char* name);

// True if a file of this name exists and can be opened for reading.
bool OutputExists(const char* name);

// Creates or empties the named file for writing as a binary stream; ends
// the run with "Open failed on file: %s" when it cannot be opened.
std::FILE* OpenForWriteOrDie(const char* name);

}  // namespace pfx
