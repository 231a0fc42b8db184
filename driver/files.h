// The program's two files. All file-system work is here: the rest of the
// program never sees a path, only an open input or output.
#pragma once

#include <cstdio>
#include <string>

#include "input/line_reader.h"

namespace pfx {

inline constexpr const char* kInputName = "PREFIXES.TXT";
inline constexpr const char* kOutputName = "CALLSCRN.CFG";

// The new output is written under the first free name from CALLSCRN.T00 to
// CALLSCRN.T99 beside the file it replaces: names that DOS and FAT disks
// without long names can hold.
inline constexpr const char* kTemporaryStem = "CALLSCRN.T";
inline constexpr int kTemporaryCount = 100;

// The output while it is written: a new temporary file in the directory of
// the file it will replace, which stays untouched until CommitOutputOrDie.
struct OutputFile {
  std::FILE* file = nullptr;
  std::string temporary;  // the file being written
  std::string target;     // the file it replaces; symbolic links followed
};

// The name under which `name` is listed in the current directory: `name`
// itself when anything has that exact name; otherwise, as on a DOS disk
// copied to a case-sensitive file system or on one that ignores case, the
// first name in byte order of those that match it ignoring case; `name`
// when none does.
std::string FindName(const char* name);

// Opens the named file (found by FindName) for reading as a binary stream;
// ends the run with "Open failed on file: <name>" when it cannot.
InputFile OpenForReadOrDie(const char* name);

// Closes the input; ends the run with "Read failed on file: <name>" when
// reading it stopped at a read error rather than at its end.
void CloseInputOrDie(InputFile& input, const char* name);

// True if anything at all has the name (found by FindName): a file, a
// directory or a symbolic link, even a dangling one.
bool OutputExists(const char* name);

// Creates a new temporary file for the output that will replace the named
// file, never through an existing name or link; ends the run with
// "Write failed on file: <name>" when it cannot. The new file takes the
// owner, group and permission bits of the file it replaces as far as the
// system allows (CopyOwnerAndMode). From here until the
// output is committed or discarded, an interrupting signal or the end of
// the run removes the temporary file.
OutputFile OpenForWriteOrDie(const char* name);

// Flushes the output to disk, closes it and renames it over its target,
// then syncs the directory. When
// `written` is false or any of this fails, removes the temporary file,
// leaves the target as it was and ends the run with
// "Write failed on file: <name>".
void CommitOutputOrDie(OutputFile& output, bool written, const char* name);

}  // namespace pfx
