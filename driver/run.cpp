#include "driver/run.h"

#include <cstdio>
#include <string>

#include "driver/console.h"
#include "driver/diagnostics.h"
#include "driver/files.h"
#include "driver/platform.h"
#include "input/prefix_reader.h"
#include "output/comment_blocks.h"
#include "output/config_writer.h"

namespace pfx {

namespace {

void WriteBanner() {
  const std::string banner =
      SprintDup("\nPFXSHIFT.EXE - Version %s\n", kVersion) +
      "Free for any BBS to use; provided as is, without warranty.\n\n";
  WriteConsole(stderr, banner);
}

}  // namespace

void ShowUsage() {
  WriteConsole(stdout, "Usage: PFXSHIFT\n\n");
  WriteConsole(stdout,
               "PFXSHIFT reads a CBV prefix file and turns it into an "
               "Ulverant prefix\n");
  WriteConsole(stdout, SprintDup("file of the name: %s.\n", kOutputName));
  WriteConsole(stdout, "\nExample: PFXSHIFT\n");
  EndRun(0);
}

void ConfirmOverwrite() {
  if (!OutputExists(kOutputName)) {
    return;
  }
  const bool asked =
      WriteConsole(stdout, SprintDup("The file %s already exists.  Overwrite? "
                                     "(y/N): ",
                                     kOutputName));
  if (!asked) {
    // An answer to a question that was never shown is no answer.
    ErrorAndDie("%s", kQuestionNotShown);
  }
  const int answer = ReadAnswer(stdin);
  if (answer == 'y' || answer == 'Y') {
    return;
  }
  WriteConsole(stdout, "Aborting translation.\n");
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

  ConfirmOverwrite();
  // The new file replaces the old one only once it is complete on disk,
  // and success is reported only after that.
  OutputFile output = OpenForWriteOrDie(kOutputName);
  const bool written = WriteConfig(output.file, LocalTimeNow());
  CommitOutputOrDie(output, written, kOutputName);
  WriteConsole(stdout, SprintDup("Translated file (%s) has been generated.\n",
                                 kOutputName));
  EndRun(0);
}

}  // namespace pfx
