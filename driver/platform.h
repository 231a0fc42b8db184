// What differs between the systems the program runs on: the standard
// streams, the file operations beyond plain reading and writing, signals
// and the clock. Each system has one implementation file of its own.
#pragma once

#include <cstdio>
#include <ctime>

namespace pfx {

// Makes the standard streams carry the program's own bytes unchanged. A
// stream that the caller left closed is held by a placeholder that refuses
// writes, so that no file opened later can take its place, and writing to
// a reader that has gone away fails the write instead of ending the run.
void PrepareStandardStreams();

// Creates `path` as a new file open for binary writing, never through an
// existing name or link. Returns null when it cannot; `taken` then tells
// whether something already has that name.
std::FILE* CreateNewFile(const char* path, bool& taken);

// Gives the new `file` the owner, group and permission bits of `original`,
// as far as the process may set them and the file system can hold them.
// False only for a real fault; nothing to copy from is no fault.
bool CopyOwnerAndMode(std::FILE* file, const char* original);

// Flushes `file`'s data from the system's buffers to the disk.
bool SyncFile(std::FILE* file);

// Renames `from` to `to`, replacing any file that `to` names, in one step.
bool RenameOver(const char* from, const char* to);

// Makes a rename within `directory` durable where the system allows it.
void SyncDirectory(const char* directory);

// Removes the file `path`. Safe to call from a signal handler.
void RemoveFile(const char* path);

// From now on an interrupting signal (Ctrl-C, a hang-up, a termination)
// calls `cleanup`, which must be safe in a signal handler, and then ends
// the run as the signal would have; and a write past a file-size limit
// fails instead of ending the run.
void InstallInterruptCleanup(void (*cleanup)());

// Holds interrupting signals off until ReleaseInterrupts, so that a
// handler never sees a half-made state.
void HoldInterrupts();
void ReleaseInterrupts();

// The local date and time now.
std::tm LocalTimeNow();

}  // namespace pfx
