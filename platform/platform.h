// Everything the program needs from the system: the standard streams, the
// two files, the local time, starting and ending the run. Each system has
// it all in a file of its own, platform_posix.cpp, platform_windows.cpp or
// platform_dos.cpp, sharing names.h; nothing else knows the system.
#pragma once

#include <cstddef>

namespace pfx {

// An open stream or file of the system: a file descriptor, or a DOS handle.
typedef int Handle;
const Handle kStandardInput = 0, kStandardOutput = 1, kStandardError = 2;
const Handle kNoHandle = -1;

// Readies the run. The standard streams carry bytes as they are; one left
// closed is held by a placeholder; writing to a reader that has gone fails
// the write. From now until CommitOutput begins to put the new file in
// place, an interruption removes any unfinished output and ends the run
// with 128 + N for signal N, 130 for Ctrl-C.
void PrepareRun();

// Writes all `count` bytes; false if any could not be written.
bool WriteAll(Handle handle, const char* bytes, std::size_t count);

// Reads at most `count` bytes into `bytes`: the number read, 0 at the end
// of the data, -1 on a read error.
long ReadSome(Handle handle, char* bytes, std::size_t count);

// A fixed block of memory: `size` bytes at `bytes`.
struct Block {
  char* bytes;
  std::size_t size;
};

// The fixed block through which the input is read, sized for the system.
Block InputBlock();

// Opens the input file `name` for reading, or a name that differs only in
// case where case tells apart; kNoHandle when it cannot.
Handle OpenInput(const char* name);

// Closes the input; false if closing reported an error.
bool CloseInput(Handle handle);

// True if anything at all may stand at the output's `name`, a failed look
// included. What is found is the file asked about: CreateOutput and
// CommitOutput replace it or nothing. Only a regular file is opened.
bool OutputExists(const char* name);

// Creates the temporary file beside `name` in which the new output is
// written, born for the running user alone. `replace` says that the Sysop
// agreed to replace what OutputExists found; without it nothing is
// replaced. kNoHandle when it cannot, and for anything at `name` but a
// regular file the user may write, or a link to one the system follows.
Handle CreateOutput(const char* name, bool replace);

enum CommitOutcome {
  kCommitFailed,       // the old file is as it was
  kCommitDone,         // the new file is in place and on the disk
  kCommitUndurable,    // the new file is in place, but may not survive a crash
  kCommitOldSetAside,  // no file has the name: the old one is `set_aside`,
                       // the complete new one `left` (DOS only)
};

struct CommitResult {
  CommitOutcome outcome;
  // A name the run could not remove, or nullptr: after a failure, the
  // unfinished new file; after success, the old file or the new one's.
  const char* left;
  // With kCommitOldSetAside, the name that holds the old file.
  const char* set_aside;
};

// Gives the finished output what the old file carried, flushes it to the
// disk, closes it and puts it at CreateOutput's name in steps after which
// the old or the new complete file always exists, replacing only the file
// asked about. On a failure removes it and leaves the old file as it was.
// From the first step on the old file, interruptions are held off for good.
CommitResult CommitOutput(Handle handle);

// Closes and removes the unfinished output; the outcome is kCommitFailed.
CommitResult DiscardOutput(Handle handle);

// The year such as 1993, month and day from 1, weekday 0 for Sunday.
struct DateTime {
  int year, month, day, weekday, hour, minute, second;
};

// The local date and time now.
DateTime LocalTimeNow();

// Ends the process with `status`, removing any unfinished output.
void ExitProcess(int status);

}  // namespace pfx
