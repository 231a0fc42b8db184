/*
 * Opens the input under its listed name and refuses UTF-16 text; a read error waits in the
 * InputFile until closing reports it.
 */
#include "driver/files.h"

#include "diagnostics/diagnostics.h"
#include "driver/names.h"
#include "platform/platform.h"

namespace pfx {

const char kInputName[] = "PREFIXES.TXT";
const char kOutputName[] = "CALLSCRN.CFG";

InputFile OpenForReadOrDie(const char* name) {
  // A directory that cannot be listed leaves the exact name to try.
  char found[kNameSize];
  FindName(found, name);
  const Handle handle = OpenInput(found);
  if (handle == kNoHandle) {
    // The message names the file asked for, not the case variant found.
    ErrorAndDie("Open failed on file: %s", name);
  }
  InputFile input = InputFromHandle(handle);
  if (StartsWithUtf16Mark(input)) {
    ErrorAndDie("Unicode (UTF-16) text in file: %s; save it as plain text.\n",
                name);
  }
  return input;
}

void CloseInputOrDie(InputFile& input, const char* name) {
  // Closed and cleared before the check, since ErrorAndDie never returns.
  const bool closed = CloseFile(input.handle, false);
  input.handle = kNoHandle;
  if (input.read_error || !closed) {
    ErrorAndDie("Read failed on file: %s", name);
  }
}

}  // namespace pfx
