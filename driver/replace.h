// The replacement of the output: the one look at what stands at its name,
// the new file under a numbered temporary name beside it, and the steps
// that put it in place of the file asked about and nothing else, with the
// message that says where every file is when a step fails. Written once
// over the platform's primitives; its state is one record, passed along.
#pragma once

#include "driver/names.h"
#include "output/text_output.h"
#include "platform/platform.h"

namespace pfx {

// The output from the look at its name until it is in place.
struct Replacement {
  const char* name;           // the output's name in messages: CALLSCRN.CFG
  Handle directory;           // holds the file replaced, from the look on
  char leaf[kLeafRoom];       // that file's name in `directory`
  Look old;                   // what stood at `leaf` at the look
  Handle held;                // the old file, held open where the system needs
  bool exists;                // something may stand at the name
  bool usable;                // nothing stands there, or a file to replace
  Handle handle;              // the new file while it is open
  Look made;                  // the new file
  char temporary[kNameSize];  // its name; empty once it is not the run's
  char left[kNameSize];       // a name the run could not remove
};

// Said on standard error, with status 1, when writing the new file failed
// and its temporary file could not be removed: the output's name and the
// temporary file's.
#define PFX_TEMPORARY_LEFT \
  "Write failed on file: %s;\nthe unfinished %s could not be removed.\n"

// Said, with status 1, when the new file is in place but a name that the
// run made or moved aside could not be removed: the output's name and the
// name left.
#define PFX_NAME_LEFT                                  \
  "Remove failed after the new %s was put in place:\n" \
  "%s could not be removed; it can be deleted.\n"

// Said, with status 1, on DOS when neither the new file nor the old one
// could be given the output's name: the output's name, the old file's
// and the new one's.
#define PFX_OLD_SET_ASIDE \
  "Write failed on file: %s;\nthe old file is %s, the new one %s.\n"

// Said, with status 1, when another program moved the files at the last
// step and the run could not put them back: the output's name, then each
// name with what it holds now ("the new file", "the old file", "another
// file", "nothing").
#define PFX_FILES_MOVED                                     \
  "Write failed on file: %s; files were moved meanwhile:\n" \
  "%s holds %s, %s holds %s.\n"

// Said, with status 1, when the new file is in place but the disk did not
// confirm the rename that put it there: the output's name.
#define PFX_NOT_DURABLE                                 \
  "Sync failed on file: %s; the new file is in place\n" \
  "but may not survive a crash.\n"

// Looks once at what stands at `name` (found as FindName finds it),
// following links that the system would follow, and readies `replacement`
// for the rest. Only "no such file" counts as nothing there.
void LookAtOutput(Replacement& replacement, const char* name);

// Makes `output` a new temporary file beside the looked-at name, which
// the Sysop agreed to replace when `replace`; ends the run with "Write
// failed on file: <name>" when it cannot, as for anything at the name but
// a regular file the user may write, or one not agreed to.
void OpenForWriteOrDie(TextOutput& output, Replacement& replacement,
                       bool replace);

// Puts the finished output in place when `written` and the last bytes go
// out; otherwise, or when any step fails, leaves the old file as it was
// and ends the run with a message that says where the files are: "Write
// failed on file: <name>", or one of the messages above.
void CommitOutputOrDie(TextOutput& output, Replacement& replacement,
                       bool written);

// Removes the unfinished new file, if any is still the run's: PrepareRun's
// cleanup, for an interruption and the end of the run.
void RemoveUnfinished();

}  // namespace pfx
