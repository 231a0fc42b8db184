// The program's two files, opened and closed with the messages that end the
// run when that fails. The platform layer does the file-system work.
#pragma once

#include "input/line_reader.h"
#include "output/text_output.h"

namespace pfx {

extern const char kInputName[];   // "PREFIXES.TXT"
extern const char kOutputName[];  // "CALLSCRN.CFG"

// Opens the named input for reading; ends the run with
// "Open failed on file: <name>" when it cannot, and with "Unicode (UTF-16)
// text in file: <name>; save it as plain text." when it is such text, whose
// lists would all come out empty.
InputFile OpenForReadOrDie(const char* name);

// Closes the input; ends the run with "Read failed on file: <name>" when
// reading it stopped at a read error rather than at its end.
void CloseInputOrDie(InputFile& input, const char* name);

// Makes `output` a new temporary file for the output that will replace the
// named file, which the Sysop agreed to when `replace` (CreateOutput);
// ends the run with "Write failed on file: <name>" when it cannot.
void OpenForWriteOrDie(TextOutput& output, const char* name, bool replace);

// Puts the finished output in place (CommitOutput). When `written` is
// false or any of this fails, the old file stays as it was and the run
// ends with "Write failed on file: <name>", or with kTemporaryLeft when the
// unfinished file could not be removed, or on DOS with kOldSetAside when
// the old file could not be put back; when the new file is in place but a
// name could not be removed, with kNameLeft; when it is in place but not
// sure to be on the disk, with kNotDurable.
void CommitOutputOrDie(TextOutput& output, bool written, const char* name);

}  // namespace pfx
