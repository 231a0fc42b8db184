#include "driver/replace.h"

#include <string.h>

#include "diagnostics/diagnostics.h"

// The messages of a failure that leaves a file beside the others, or not
// where it was, each with the output's name first; every line fits 79
// columns with the longest temporary name, CALLSCRN.T99.
#define PFX_TEMPORARY_LEFT \
  "Write failed on file: %s;\nthe unfinished %s could not be removed.\n"
// With the name that the run made or moved aside and could not remove.
#define PFX_NAME_LEFT                                  \
  "Remove failed after the new %s was put in place:\n" \
  "%s could not be removed; it can be deleted.\n"
// DOS: with the names of the old file and the new one.
#define PFX_OLD_SET_ASIDE \
  "Write failed on file: %s;\nthe old file is %s, the new one %s.\n"
// After an exchange that could not be put back: each name with what it
// holds now (WhatIsAt).
#define PFX_FILES_MOVED                                     \
  "Write failed on file: %s; files were moved meanwhile:\n" \
  "%s holds %s, %s holds %s.\n"
#define PFX_NOT_DURABLE                                 \
  "Sync failed on file: %s; the new file is in place\n" \
  "but may not survive a crash.\n"

namespace pfx {

namespace {

// The replacement that an interruption or the end of the run must clean
// up after: the one thing here that is reached from outside the calls.
Replacement* g_unfinished = nullptr;

bool SameFile(const Look& a, const Look& b) {
  return a.kind == b.kind && a.device == b.device && a.inode == b.inode;
}

// What `leaf` holds, for a message.
const char* WhatIsAt(const Replacement& r, const char* leaf) {
  const Look now = LookAt(r.directory, leaf);
  if (now.kind == kNothing) {
    return "nothing";
  }
  return SameFile(now, r.made)  ? "the new file"
         : SameFile(now, r.old) ? "the old file"
                                : "another file";
}

// Removes the temporary name if it still holds the run's file, keeping
// in `left` a name it cannot remove or look at; one that holds another
// user's file now is left as it is, and is no longer the run's.
void RemoveTemporary(Replacement& r) {
  HoldInterrupts();
  if (r.handle != kNoHandle) {
    CloseFile(r.handle, false);
    r.handle = kNoHandle;
  }
  if (r.temporary[0] != '\0') {
    // A file made but not seen is the run's too: no one else makes it.
    const Look now = LookAt(r.directory, r.temporary);
    const bool ours = SameFile(now, r.made) || r.made.kind == kUnseen;
    if ((ours && RemoveName(r.directory, r.temporary) != kStepDone) ||
        now.kind == kUnseen) {
      strcpy(r.left, r.temporary);
    }
  }
  r.temporary[0] = '\0';
  ReleaseInterrupts();
}

// Ends the run after a failure that left the old file as it was.
void WriteFailedAndDie(Replacement& r) {
  RemoveTemporary(r);
  if (r.left[0] != '\0') {
    ErrorAndDie(PFX_TEMPORARY_LEFT, r.name, r.left);
  }
  ErrorAndDie("Write failed on file: %s", r.name);
}

// Finds the first free numbered name of `name` with `letter`, making it
// with CreateNewFile when `create`: its handle, or 0 for a name nothing
// has; kNoHandle when there is none.
Handle FirstFreeName(Replacement& r, char* into, char letter, bool create) {
  for (int number = 0; number < kNumberedNames; ++number) {
    if (!NumberedName(into, r.name, letter, number)) {
      break;
    }
    const Handle taken = create ? CreateNewFile(r.directory, into, r.made)
                         : LookAt(r.directory, into).kind == kNothing
                             ? 0
                             : kNameTaken;
    if (taken != kNameTaken) {
      return taken;
    }
  }
  into[0] = '\0';
  return kNoHandle;
}

// After the exchange: the name must hold the run's file and the temporary
// name the file asked about, or both go back and the run fails.
void CheckExchangeOrDie(Replacement& r) {
  if (SameFile(LookAt(r.directory, r.leaf), r.made) &&
      SameFile(LookAt(r.directory, r.temporary), r.old)) {
    // The temporary name holds the old file, which goes.
    if (RemoveName(r.directory, r.temporary) != kStepDone) {
      strcpy(r.left, r.temporary);
    }
    r.temporary[0] = '\0';
    return;
  }
  if (Rename(r.directory, r.temporary, r.leaf, kExchange) == kStepDone) {
    WriteFailedAndDie(r);
  }
  ErrorAndDie(PFX_FILES_MOVED, r.name, r.name, WhatIsAt(r, r.leaf), r.temporary,
              WhatIsAt(r, r.temporary));
}

// Where renaming cannot replace (DOS): the old file is renamed aside to
// CALLSCRN.Onn, the new one to the name, and the old one removed; a
// failure renames it back, or names both.
void SetAsideOrDie(Replacement& r) {
  char aside[kNameSize];
  // An interruption still ends the run while a free name is looked for:
  // the old file is not touched yet.
  ReleaseInterrupts();
  const bool free = FirstFreeName(r, aside, 'O', false) != kNoHandle;
  HoldInterrupts();
  if (!free || Rename(r.directory, r.leaf, aside, kNew) != kStepDone) {
    WriteFailedAndDie(r);
  }
  if (Rename(r.directory, r.temporary, r.leaf, kNew) != kStepDone) {
    if (Rename(r.directory, aside, r.leaf, kNew) == kStepDone) {
      WriteFailedAndDie(r);
    }
    char made[kNameSize];
    strcpy(made, r.temporary);
    r.temporary[0] = '\0';  // complete, and kept
    ErrorAndDie(PFX_OLD_SET_ASIDE, r.name, aside, made);
  }
  r.temporary[0] = '\0';
  if (RemoveName(r.directory, aside) != kStepDone) {
    strcpy(r.left, aside);
  }
}

// Puts the new file where nothing stood, never over one that appeared:
// by a rename that will not replace, a second name, or a last look.
void PutNewOrDie(Replacement& r) {
  Step step = Rename(r.directory, r.temporary, r.leaf, kNew);
  if (step == kStepUnsupported) {
    step = Rename(r.directory, r.temporary, r.leaf, kSecondName);
    if (step == kStepDone) {
      // The temporary name is the new file's second name.
      if (RemoveName(r.directory, r.temporary) != kStepDone) {
        strcpy(r.left, r.temporary);
      }
    } else if (step == kStepUnsupported &&
               LookAt(r.directory, r.leaf).kind == kNothing) {
      step = Rename(r.directory, r.temporary, r.leaf, kOver);
    }
  }
  if (step != kStepDone) {
    WriteFailedAndDie(r);
  }
  r.temporary[0] = '\0';
}

// Puts the new file in place of the file asked about alone: by an
// exchange that is checked, or after a last look that finds that file.
// Interruptions are held off for good: from here on, one would report a
// failure that did not happen.
void PutInPlaceOrDie(Replacement& r) {
  HoldInterrupts();
  if (r.old.kind == kRegularFile) {
    const Step exchanged = Rename(r.directory, r.temporary, r.leaf, kExchange);
    if (exchanged == kStepDone) {
      CheckExchangeOrDie(r);
      return;
    }
    const Look now = LookAt(r.directory, r.leaf);
    if (exchanged == kStepFailed ||
        (now.kind != kNothing && exchanged == kStepNoName)) {
      WriteFailedAndDie(r);
    }
    if (now.kind != kNothing) {
      if (!SameFile(now, r.old) || !now.writable) {
        WriteFailedAndDie(r);
      }
      const Step step = Rename(r.directory, r.temporary, r.leaf, kOver);
      if (step == kStepUnsupported) {
        SetAsideOrDie(r);
      } else if (step != kStepDone) {
        WriteFailedAndDie(r);
      }
      r.temporary[0] = '\0';
      return;
    }
  }
  // Nothing stood there, or the file asked about is gone.
  PutNewOrDie(r);
}

}  // namespace

void LookAtOutput(Replacement& r, const char* name) {
  r.name = name;
  r.held = r.handle = kNoHandle;
  r.temporary[0] = r.left[0] = '\0';
  const Look none = {kNothing, false, 0, 0};
  r.made = none;
  r.exists = true;
  r.usable = false;
  // Unlisted, a case variant of the name may stand there unseen: the
  // exact name is looked at, as the run could do no better.
  FindName(r.leaf, name);
  r.directory = HoldDirectory();
  for (int depth = 0; depth < 40; ++depth) {
    r.old = LookAt(r.directory, r.leaf);
    switch (r.old.kind) {
      case kNothing:
        r.exists = depth > 0;  // a dangling link counts as a file
        r.usable = true;
        return;
      case kRegularFile:
        r.usable =
            r.old.writable && HoldFile(r.directory, r.leaf, r.old, r.held);
        return;
      case kLink:
        if (FollowLink(r.directory, r.leaf, r.old)) {
          continue;
        }
        return;
      default:
        return;
    }
  }
}

void OpenForWriteOrDie(TextOutput& output, Replacement& r, bool replace) {
  if (!r.usable || (r.old.kind == kRegularFile && !replace)) {
    ErrorAndDie("Write failed on file: %s", r.name);
  }
  // CreateNewFile records the file in `made` before an interruption can
  // see it: the cleanup removes the temporary name only when it holds that.
  g_unfinished = &r;
  r.handle = FirstFreeName(r, r.temporary, 'T', true);
  if (r.handle == kNoHandle || r.made.kind != kRegularFile) {
    WriteFailedAndDie(r);
  }
  // The input is read and closed: its block holds the output's bytes.
  OutputToHandle(output, r.handle, InputBlock());
}

void CommitOutputOrDie(TextOutput& output, Replacement& r, bool written) {
  bool ok = FlushText(output) && written;
  ok = ok && CarryAttributes(r.directory, r.held, r.old, r.handle);
  ok = CloseFile(r.handle, ok) && ok;
  output.handle = r.handle = kNoHandle;
  if (!ok) {
    WriteFailedAndDie(r);
  }
  PutInPlaceOrDie(r);
  if (r.left[0] != '\0') {
    ErrorAndDie(PFX_NAME_LEFT, r.name, r.left);
  }
  if (SyncDirectory(r.directory) == kStepFailed) {
    ErrorAndDie(PFX_NOT_DURABLE, r.name);
  }
}

void RemoveUnfinished() {
  Replacement* r = g_unfinished;
  if (r == nullptr || r->temporary[0] == '\0') {
    return;
  }
  // From a signal handler too: a close, a look and a removal, no more.
  if (r->handle != kNoHandle) {
    CloseFile(r->handle, false);
  }
  if (SameFile(LookAt(r->directory, r->temporary), r->made)) {
    RemoveName(r->directory, r->temporary);
  }
  r->temporary[0] = '\0';
}

}  // namespace pfx
