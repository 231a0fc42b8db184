#include "driver/run.h"

#include "diagnostics/console.h"
#include "diagnostics/diagnostics.h"
#include "driver/files.h"
#include "input/prefix_reader.h"
#include "output/config_writer.h"
#include "platform/platform.h"

namespace pfx {

const char kVersion[] = "1.00";
const char kQuestionNotShown[] =
    "Aborting translation: the overwrite question could not be shown.\n";
const char kAnswerNotRead[] =
    "Aborting translation: the answer could not be read.\n";

namespace {

// Writes `format` with the one text `argument` to `stream`; false if a
// write failed.
bool WriteWith(Handle stream, const char* format, const char* argument) {
  char* text = SprintDup(format, argument);
  const bool written = WriteConsole(stream, text);
  FreeText(text);
  return written;
}

void WriteBanner() {
  WriteWith(kStandardError, "\nPFXSHIFT.EXE - Version %s\n", kVersion);
  WriteConsole(
      kStandardError,
      "Free for any BBS to use; provided as is, without warranty.\n\n");
}

}  // namespace

void ShowUsage() {
  WriteConsole(kStandardOutput, "Usage: PFXSHIFT\n\n");
  WriteConsole(kStandardOutput,
               "PFXSHIFT reads a CBV prefix file and turns it into an "
               "Ulverant prefix\n");
  WriteWith(kStandardOutput, "file of the name: %s.\n", kOutputName);
  WriteConsole(kStandardOutput, "\nExample: PFXSHIFT\n");
  EndRun(0);
}

bool ConfirmOverwrite(const Replacement& replacement) {
  if (!replacement.exists) {
    return false;
  }
  const bool asked =
      WriteWith(kStandardOutput,
                "The file %s already exists.  Overwrite? (y/N): ", kOutputName);
  if (!asked) {
    // An answer to a question that was never shown is no answer.
    ErrorAndDie("%s", kQuestionNotShown);
  }
  const int answer = ReadAnswer(kStandardInput);
  if (answer == kAnswerUnreadable) {
    ErrorAndDie("%s", kAnswerNotRead);
  }
  if (answer == 'y' || answer == 'Y') {
    return true;
  }
  WriteConsole(kStandardOutput, "Aborting translation.\n");
  EndRun(0);
  return false;
}

void RunTranslation(int argc, char** /*argv*/) {
  WriteBanner();
  if (argc > 1) {
    ShowUsage();
  }
  InputFile input = OpenForReadOrDie(kInputName);
  ReadPrefixFile(input);
  CloseInputOrDie(input, kInputName);

  // The file asked about is the one looked at here, and the only one
  // that may be replaced; the new file replaces it only once it is
  // complete on disk, and success is reported only after that.
  Replacement replacement;
  LookAtOutput(replacement, kOutputName);
  const bool replace = ConfirmOverwrite(replacement);
  TextOutput output;
  OpenForWriteOrDie(output, replacement, replace);
  const bool written = WriteConfig(output, LocalTimeNow());
  CommitOutputOrDie(output, replacement, written);
  WriteWith(kStandardOutput, "Translated file (%s) has been generated.\n",
            kOutputName);
  EndRun(0);
}

}  // namespace pfx
