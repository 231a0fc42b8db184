/*
 * Opens, closes and commits the program's files, turning each failure into a message that ends the
 * run. The order matters: the input must be closed before the output is opened, because both use
 * the same block of memory. An InputFile or TextOutput whose handle has been given up holds
 * kNoHandle.
 */
#include "driver/files.h"

#include "diagnostics/diagnostics.h"
#include "driver/run.h"
#include "platform/platform.h"

namespace pfx {

const char kInputName[] = "PREFIXES.TXT";
const char kOutputName[] = "CALLSCRN.CFG";

namespace {

// Ends the run with "<what> failed on file: <name>".
void FileErrorAndDie(const char* what, const char* name) {
  ErrorAndDie("%s failed on file: %s", what, name);
}

}  // namespace

InputFile OpenForReadOrDie(const char* name) {
  const Handle handle = OpenInput(name);
  if (handle == kNoHandle) {
    FileErrorAndDie("Open", name);
  }
  InputFile input = InputFromHandle(handle);
  if (StartsWithUtf16Mark(input)) {
    ErrorAndDie("Unicode (UTF-16) text in file: %s; save it as plain text.\n",
                name);
  }
  return input;
}

void CloseInputOrDie(InputFile& input, const char* name) {
  // The handle is closed before the read error is looked at, so it is released on either path.
  const bool closed = CloseInput(input.handle);
  input.handle = kNoHandle;
  if (input.read_error || !closed) {
    FileErrorAndDie("Read", name);
  }
}

void OpenForWriteOrDie(TextOutput& output, const char* name, bool replace) {
  const Handle handle = CreateOutput(name, replace);
  if (handle == kNoHandle) {
    FileErrorAndDie("Write", name);
  }
  // The input is read and closed: its block holds the output's bytes.
  OutputToHandle(output, handle, InputBlock());
}

void CommitOutputOrDie(TextOutput& output, bool written, const char* name) {
  // FlushText stands first so that it runs even when `written` is false; either failure then
  // discards the output instead of committing it.
  const bool complete = FlushText(output) && written;
  const CommitResult placed =
      complete ? CommitOutput(output.handle) : DiscardOutput(output.handle);
  output.handle = kNoHandle;
  switch (placed.outcome) {
    case kCommitFailed:
      if (placed.left != nullptr) {
        ErrorAndDie(kTemporaryLeft, name, placed.left);
      }
      FileErrorAndDie("Write", name);
      break;
    case kCommitOldSetAside:
      ErrorAndDie(kOldSetAside, name, placed.set_aside, placed.left);
      break;
    case kCommitUndurable:
    case kCommitDone:
      // The new file is in place in both cases. A name left behind is reported first, and as that
      // ends the run, kNotDurable is then not shown.
      if (placed.left != nullptr) {
        ErrorAndDie(kNameLeft, placed.left, name);
      }
      if (placed.outcome == kCommitUndurable) {
        ErrorAndDie(kNotDurable, name);
      }
      break;
  }
}

}  // namespace pfx
