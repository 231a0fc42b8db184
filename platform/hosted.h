// The few calls in which POSIX and Windows differ, beneath the file work
// that both share (hosted_files.cpp, with std::filesystem). Each of the two
// implements them in its own platform file.
#pragma once

#include <span>

#include "platform/platform.h"

namespace pfx {

// Opens `path` for binary reading; kNoHandle when it cannot.
Handle OpenForReading(const char* path);

// Creates `path` as a new file open for binary writing, never through an
// existing name or link. kNoHandle when it cannot; `taken` then tells
// whether something already has that name.
Handle CreateNewFile(const char* path, bool& taken);

// Gives the new file `handle` the owner, group and permission bits of
// `original`, as far as the process may set them and the file system can
// hold them. False only for a real fault; nothing to copy from is no fault.
bool CopyOwnerAndMode(Handle handle, const char* original);

// Flushes the file's data from the system's buffers to the disk.
bool SyncFile(Handle handle);

// Closes the file; false if closing reported an error.
bool CloseFile(Handle handle);

// Renames `from` to `to`, replacing any file that `to` names, in one step.
bool RenameOver(const char* from, const char* to);

// Makes a rename within `directory` durable where the system allows it.
void SyncDirectory(const char* directory);

// Removes the file `path`. Safe to call from a signal handler.
void RemoveFile(const char* path);

// The signals that interrupt a run: Ctrl-C, a hang-up, a termination.
std::span<const int> InterruptSignals();

// Makes a write past a file-size limit fail instead of ending the run,
// where the system would end it.
void LetWritesFailPastSizeLimit();

// Holds interrupting signals off until ReleaseInterrupts, so that a
// handler never sees a half-made state.
void HoldInterrupts();
void ReleaseInterrupts();

}  // namespace pfx
