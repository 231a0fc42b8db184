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

enum class PathKind {
  kNothing,  // the system says that nothing has that name
  kRegular,  // a regular file
  kLink,     // a symbolic link, whatever it points to
  kOther,    // a directory, a device, a FIFO, a socket
  kUnknown,  // the look failed: anything may be there
};

// What stands at `path` itself, a link not followed.
PathKind KindAt(const char* path);

// False when the running user may not write the file `original`, or it
// cannot be told: such a file is refused rather than replaced. True when
// it may, and when nothing has that name.
bool MayReplace(const char* original);

// True when the symbolic link `link`, in `directory`, may be followed as
// the kernel's rule for protected links allows: in a sticky directory that
// others may write, only a link of the running user's own or of the
// directory's owner. False too when either cannot be looked at.
bool MayFollowLink(const char* link, const char* directory);

// Puts the target of the symbolic link `path`, terminated, in `target` of
// `size` bytes; false when it cannot be read or does not fit. Windows
// follows no links, as the program never has.
bool ReadLinkTarget(const char* path, char* target, std::size_t size);

// Opens `path` for binary reading; kNoHandle when it cannot.
Handle OpenForReading(const char* path);

// The permission bits for the new file that is to replace `original`: no
// more than the old file has, so that no later failure can leave the new
// one readable by more users; the usual ones when nothing has that name.
unsigned NewFilePermissions(const char* original);

// Creates `path` as a new file open for binary writing, with no more than
// `permissions`, never through an existing name or link. kNoHandle when it
// cannot; `taken` then tells whether something already has that name.
Handle CreateNewFile(const char* path, unsigned permissions, bool& taken);

// Gives the new file `handle` the owner, group and permission bits of
// `original`. False when it ends up with other ones than it may have: the
// owner and group are the old file's where the process may set them (only
// root may give a file away; a user may give it a group of their own), and
// the permission bits the old file's. A file system that holds none of
// these, as FAT, gives every file the same, which is no loss.
bool CopyOwnerAndMode(Handle handle, const char* original);

// Flushes the file's data from the system's buffers to the disk.
bool SyncFile(Handle handle);

// Closes the file; false if closing reported an error.
bool CloseFile(Handle handle);

// Renames `from` to `to`, replacing any file that `to` names, in one step.
bool RenameOver(const char* from, const char* to);

// Renames `from` to `to` only if nothing has the name `to`: a file that
// appeared there is never replaced, and the rename fails.
bool RenameNew(const char* from, const char* to);

// Makes a rename within `directory` durable. False when the system says
// that it may not be: the rename is done, but may not survive a crash.
bool SyncDirectory(const char* directory);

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
