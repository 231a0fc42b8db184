#include "driver/run.h"

#include "diagnostics/diagnostics.h"
#include "driver/files.h"
#include "input/prefix_reader.h"
#include "output/config_writer.h"
#include "platform/console.h"
#include "platform/platform.h"

namespace pfx {

namespace {

void WriteBanner() {
  WriteConsole(kStandardError,
               SprintDup("\nPFXSHIFT.EXE - Version %s\n", kVersion).get());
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
  WriteConsole(kStandardOutput,
               SprintDup("file of the name: %s.\n", kOutputName).get());
  WriteConsole(kStandardOutput, "\nExample: PFXSHIFT\n");
  EndRun(0);
}

bool ConfirmOverwrite() {
  if (!OutputExists(kOutputName)) {
    return false;
  }
  const bool asked = WriteConsole(
      kStandardOutput, SprintDup("The file %s already exists.  Overwrite? "
                                 "(y/N): ",
                                 kOutputName)
                           .get());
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
}

void RunTranslation(int argc, char** /*argv*/) {
  WriteBanner();
  if (argc > 1) {
    ShowUsage();
  }
  InputFile input = OpenForReadOrDie(kInputName);
  ReadPrefixFile(input);
  CloseInputOrDie(input, kInputName);

  const bool replace = ConfirmOverwrite();
  // The new file replaces the old one only once it is complete on disk,
  // and success is reported only after that; a file the Sysop was not
  // asked about is never replaced.
  TextOutput output = OpenForWriteOrDie(kOutputName, replace);
  const bool written = WriteConfig(output, LocalTimeNow());
  CommitOutputOrDie(output, written, kOutputName);
  WriteConsole(
      kStandardOutput,
      SprintDup("Translated file (%s) has been generated.\n", kOutputName)
          .get());
  EndRun(0);
}

}  // namespace pfx
