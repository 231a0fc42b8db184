// The few calls in which POSIX and Windows differ, beneath the file work
// that both share (hosted_files.cpp). Each of the two implements them in
// its own platform file, with the system's own calls.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace pfx {

// The system's part of PrepareRun: the standard streams made to carry the
// program's own bytes, and a closed one held by a placeholder.
void PrepareStandardStreams();

// Calls `visit` with each name in the current directory, and `context`,
// until it returns false. False only when the directory could not be
// listed to its end.
bool ForEachName(bool (*visit)(const char* name, void* context), void* context);

// True if anything at all may be found under `path`: a file, a directory,
// a link, even one that points nowhere. False only when the system says
// that nothing has that name; any other failure to look counts as found.
bool AnythingAt(const char* path);

// False when the running user may not write the file `original`, or it
// cannot be told: such a file is refused rather than replaced. True when
// it may, and when nothing has that name.
bool MayReplace(const char* original);

enum class LinkTarget {
  kNotALink,    // nothing, or anything but a symbolic link, is at the path
  kRead,        // the link's target is in the buffer
  kUnreadable,  // a link whose target cannot be read or does not fit
};

// Puts the target of the symbolic link `path`, terminated, in `target`
// of `size` bytes. Windows follows no links, as the program never has.
LinkTarget ReadLinkTarget(const char* path, char* target, std::size_t size);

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

// From now on an interruption of the run (Ctrl-C, Ctrl-Break, a hang-up, a
// termination, a closed console window) calls `cleanup` and ends the
// process as the interruption would have: 128 + N for signal N, 130 for a
// Ctrl-C on Windows. `cleanup` must be safe in a signal handler. While
// interrupts are held, one waits until they are released.
void CatchInterrupts(void (*cleanup)());

// Makes a write past a file-size limit fail instead of ending the run,
// where the system would end it.
void LetWritesFailPastSizeLimit();

// Holds interruptions off until ReleaseInterrupts, so that the cleanup
// never sees a half-made state; held for good, they never end the run.
// Holds nest: only the last release of the first hold lets them through.
void HoldInterrupts();
void ReleaseInterrupts();

}  // namespace pfx
