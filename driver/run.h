// The run of the program from the banner to the success line.
#pragma once

#include "driver/replace.h"

namespace pfx {

extern const char kVersion[];  // "1.00"

// Said on standard error, with status 1, when the overwrite question could
// not be written: standard output closed or on a full device.
// "Aborting translation: the overwrite question could not be shown.\n"
extern const char kQuestionNotShown[];

// Said on standard error, with status 1, when reading the answer failed:
// a fault is no refusal, and the Sysop must learn that nothing was done.
// "Aborting translation: the answer could not be read.\n"
extern const char kAnswerNotRead[];

// Runs the whole translation from PREFIXES.TXT to CALLSCRN.CFG and ends the
// process: status 0 on success, for the usage text and when the Sysop
// declines to overwrite; status 1 on every fatal error. Never returns.
void RunTranslation(int argc, char** argv);

// Writes the usage text to standard output and ends with status 0.
void ShowUsage();

// Returns when the output file may be written: false when nothing had its
// name at `replacement`'s look, true when the Sysop answered yes to
// replacing it. Otherwise says
// "Aborting translation." and ends with status 0; ends with kQuestionNotShown
// and status 1, reading no answer, when the question cannot be written, and
// with kAnswerNotRead and status 1 when the answer cannot be read.
bool ConfirmOverwrite(const Replacement& replacement);

}  // namespace pfx
