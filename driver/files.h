// The program's input file, opened and closed with the messages that end
// the run when that fails. The output is driver/replace.h's.
#pragma once

#include "input/line_reader.h"

namespace pfx {

extern const char kInputName[];   // "PREFIXES.TXT"
extern const char kOutputName[];  // "CALLSCRN.CFG"

// Opens the named input for reading, or a name that differs only in case
// where case tells apart; ends the run with "Open failed on file: <name>"
// when it cannot, and with "Unicode (UTF-16) text in file: <name>; save it
// as plain text." when it is such text, whose lists would all come out
// empty.
InputFile OpenForReadOrDie(const char* name);

// Closes the input; ends the run with "Read failed on file: <name>" when
// reading it stopped at a read error rather than at its end.
void CloseInputOrDie(InputFile& input, const char* name);

}  // namespace pfx
