// Everything the program needs from the system it runs on: the standard
// streams, the two files in the current directory, the local date and time,
// and starting and ending the run. Each system implements all of it in a
// file of its own: platform_posix.cpp (Linux), platform_windows.cpp and
// platform_dos.cpp (MS-DOS and FreeDOS, over Open Watcom's C library),
// sharing only the system-free helpers of names.h. Nothing else in the
// program knows which system it is on.
#pragma once

#include <cstddef>

namespace pfx {

// An open stream or file of the system: a file descriptor, or a DOS handle.
typedef int Handle;
const Handle kStandardInput = 0;
const Handle kStandardOutput = 1;
const Handle kStandardError = 2;
const Handle kNoHandle = -1;

// Readies the process for the run. The standard streams carry the
// program's own bytes unchanged; a stream that the caller left closed is
// held by a placeholder that refuses writes, so that no file opened later
// can take its place, and writing to a reader that has gone away fails the
// write instead of ending the run. From now on an interruption (Ctrl-C, a
// hang-up, a termination) removes any unfinished output and ends the run
// with 128 + N for signal N (130 for a Ctrl-C where there are no signals),
// until CommitOutput begins to put the new file in place; from then on
// the run is finished whatever comes.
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

// The fixed block through which the input file is read, sized for the
// system: large where memory is plenty, small in a DOS data segment.
Block InputBlock();

// Opens the input file `name` in the current directory for reading; on a
// file system that tells case apart, a name that differs only in case is
// found too. kNoHandle when it cannot be opened.
Handle OpenInput(const char* name);

// Closes the input; false if closing reported an error.
bool CloseInput(Handle handle);

// True if anything at all may be found under the output's `name`: a file,
// a directory, a link. Only a sure "no such file" counts as absent; a
// failure to look is taken as an existing file, to be asked about. What
// is found is the file asked about: CreateOutput and CommitOutput replace
// that file or nothing. Only a regular file is opened, never a device or
// a FIFO.
bool OutputExists(const char* name);

// Creates a new temporary file beside the file that `name` stands for, in
// which the new output is written while the old one stays untouched. It is
// born readable and writable by the running user alone. `replace` says
// that the Sysop agreed to replace what OutputExists found at `name`;
// without it nothing is ever replaced. kNoHandle when it cannot, and for
// anything but a regular file that the running user may write: a
// directory, a device, a FIFO, a read-only file, a link that the system
// would not follow, or one that cannot be looked at.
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
  // A name that the run made or moved and could not remove, or nullptr:
  // after a failure, the unfinished new file; after success, the old file
  // or a second name of the new one.
  const char* left;
  // With kCommitOldSetAside, the name that holds the old file.
  const char* set_aside;
};

// Puts the finished output in place: gives it what the old file carried,
// flushes it to the disk, closes it and makes it the file of CreateOutput
// in steps after which the old or the new complete file always exists,
// replacing only the file that the Sysop was asked about. On a failure
// removes the temporary file and leaves the old file as it was. Once the
// old file is first touched, interruptions are held off for good.
CommitResult CommitOutput(Handle handle);

// Closes the unfinished output and removes its temporary file; the
// outcome is kCommitFailed.
CommitResult DiscardOutput(Handle handle);

struct DateTime {
  int year;     // such as 1993
  int month;    // 1 to 12
  int day;      // 1 to 31
  int weekday;  // 0 for Sunday to 6 for Saturday
  int hour;     // 0 to 23
  int minute;
  int second;
};

// The local date and time now.
DateTime LocalTimeNow();

// Ends the process with `status` after removing any unfinished output;
// never returns.
void ExitProcess(int status);

}  // namespace pfx
