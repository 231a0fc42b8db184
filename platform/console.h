// Console streams as DOS text: the program writes its own CR LF line ends
// and reads answers with carriage returns dropped and Ctrl-Z ending the data.
#pragma once

#include "platform/platform.h"

namespace pfx {

// Writes the terminated `text` to `stream`, each line feed as CR LF, at
// once and unbuffered so that messages on standard output and standard
// error keep the order they were made in, even when both go to one place.
// Returns false if a write failed.
bool WriteConsole(Handle stream, const char* text);

const int kNoAnswer = -1;
const int kAnswerUnreadable = -2;

// Reads one line from `stream`, of at most the 128 bytes that a console
// line holds, and returns its first character: kNoAnswer for an empty line
// or the end of the input, kAnswerUnreadable when reading failed. The line
// ends at a line feed, a Ctrl-Z, the end of the input or the end of its
// room; carriage returns are dropped.
int ReadAnswer(Handle stream);

}  // namespace pfx
