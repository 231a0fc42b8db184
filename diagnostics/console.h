// The console as DOS text: CR LF written, CR dropped and Ctrl-Z the end.
#pragma once

#include "platform/platform.h"

namespace pfx {

// Writes `text` to `stream` at once, each line feed as CR LF, so that the
// two streams keep their order when both go to one place; false if a
// write failed.
bool WriteConsole(Handle stream, const char* text);

const int kNoAnswer = -1;
const int kAnswerUnreadable = -2;

// Reads one line of at most the 128 bytes of a console line from `stream`,
// ending at a line feed, a Ctrl-Z or the end of the input, and returns its
// first character but CR: kNoAnswer for none, kAnswerUnreadable when
// reading failed.
int ReadAnswer(Handle stream);

}  // namespace pfx
