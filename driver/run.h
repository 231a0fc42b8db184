// The run of the program from the banner to the success line.
#pragma once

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

// Said on standard error, with status 1, when the new file is in place but
// the disk did not confirm the rename that put it there.
// "Sync failed on file: %s; the new file is in place but may not survive
// a crash.\n", with the file's name.
extern const char kNotDurable[];

// Said on standard error, with status 1, when writing the new file failed
// and its temporary file could not be removed.
// "Write failed on file: %s; the unfinished %s could not be removed.\n",
// with the output's name and the temporary file's.
extern const char kTemporaryLeft[];

// Said on standard error, with status 1, when the new file is in place but
// a name that the run made or moved aside could not be removed.
// "Remove failed on file: %s; the new %s is in place.\n", with the name
// left and the output's.
extern const char kNameLeft[];

// Said on standard error, with status 1, on DOS when neither the new file
// nor the old one could be given the output's name: both are kept.
// "Write failed on file: %s; the old file is %s, the new one %s.\n", with
// the output's name, the old file's and the new one's.
extern const char kOldSetAside[];

// Runs the whole translation from PREFIXES.TXT to CALLSCRN.CFG and ends the
// process: status 0 on success, for the usage text and when the Sysop
// declines to overwrite; status 1 on every fatal error. Never returns.
void RunTranslation(int argc, char** argv);

// Writes the usage text to standard output and ends with status 0.
void ShowUsage();

// Returns when the output file may be written: false when nothing had its
// name, true when the Sysop answered yes to replacing it. Otherwise says
// "Aborting translation." and ends with status 0; ends with kQuestionNotShown
// and status 1, reading no answer, when the question cannot be written, and
// with kAnswerNotRead and status 1 when the answer cannot be read.
bool ConfirmOverwrite();

}  // namespace pfx
