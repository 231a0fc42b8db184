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
// and ends the run, with status 1, with "Write failed on file: <name>";
// or, where a file is left or not where it was, with a message that says
// where each file is (replace.cpp).
void CommitOutputOrDie(TextOutput& output, Replacement& replacement,
                       bool written);

// Removes the unfinished new file, if any is still the run's: PrepareRun's
// cleanup, for an interruption and the end of the run.
void RemoveUnfinished();

}  // namespace pfx
