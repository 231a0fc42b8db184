// Console streams as DOS text: the program writes its own CR LF line ends
// and reads answers with carriage returns dropped and Ctrl-Z ending the data.
#pragma once

#include <cstdio>
#include <string_view>

namespace pfx {

// Writes `text` to `stream`, each line feed as CR LF, and flushes it so that
// messages on standard output and standard error keep the order they were
// made in, even when both go to one place. Returns false if a write failed.
bool WriteConsole(std::FILE* stream, std::string_view text);

// Reads one line of any length from `stream` and returns its first
// character, or EOF for an empty line or the end of the input. Carriage
// returns are dropped and a Ctrl-Z byte ends the input.
int ReadAnswer(std::FILE* stream);

}  // namespace pfx
