// Everything the program needs from the system, as small primitives: the
// standard streams, files at a name, the local time, interruptions, the
// end of the run. Each system has them in a file named for it
// (platform_linux.cpp ...); platform_posix.cpp holds what Linux and the
// browser take alike from POSIX, platform_plain.cpp what DOS, Windows and
// the browser lack alike. The protocol of the replace is written once over
// them, in driver/replace.cpp.
#pragma once

#include <cstddef>

namespace pfx {

// An open stream, file or directory: a file descriptor, or a DOS handle.
typedef int Handle;
const Handle kStandardInput = 0, kStandardOutput = 1, kStandardError = 2;
const Handle kNoHandle = -1;
// CreateNewFile's answer when something has the name already.
const Handle kNameTaken = -2;
// The directory of a system without handles on directories: the current.
const Handle kCurrentDirectory = -3;

// Room for a name in a directory: an 8.3 name on DOS, whose pointers are
// 16 bits wide; elsewhere any name that a link may lead to.
const std::size_t kLeafRoom = sizeof(void*) == 2 ? 16 : 256;

// Readies the run. The standard streams carry bytes as they are; one left
// closed is held by a placeholder; writing to a reader that has gone fails
// the write. From now on, an interruption that is not held off calls
// `cleanup` and ends the run with 128 + N for signal N, 130 for Ctrl-C;
// ExitProcess calls `cleanup` too. `cleanup` may only do what a signal
// handler may: CloseFile without a flush, LookAt and RemoveName.
void PrepareRun(void (*cleanup)());

// Holds interruptions off until the matching release, when one that came
// meanwhile takes effect; holds nest, and one never released holds for
// good. Without interruptions, both do nothing.
void HoldInterrupts();
void ReleaseInterrupts();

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

// The block through which the input is read, then the output written.
Block InputBlock();

// Calls `consider` with `context` for each name in the current directory
// until it returns false; false when the listing failed. A system whose
// names ignore case lists nothing.
bool ListNames(bool (*consider)(void* context, const char* name),
               void* context);

// Opens the file `name` for reading; kNoHandle when it cannot, or for a
// directory.
Handle OpenInput(const char* name);

// What stands at a name.
enum FileKind {
  kNothing,      // no such file
  kRegularFile,  // a plain file
  kLink,         // a symbolic link, where the program follows links itself
  kOtherFile,    // a directory, a device, a FIFO, a socket, a volume label
  kUnseen,       // the look failed: anything may stand there
};

// A look at a file: the same file when kind, device and inode agree (0 on
// a system without such numbers).
struct Look {
  FileKind kind;
  bool writable;  // the running user may write it (no read-only mark)
  unsigned long long device, inode;
};

// A handle on the current directory for every later step on the output;
// kNoHandle when it cannot.
Handle HoldDirectory();

// Looks at `leaf` in `directory` without following a link.
Look LookAt(Handle directory, const char* leaf);

// For the link `link` at `leaf`: when the system would follow it, moves
// `directory` and `leaf` (kLeafRoom bytes) to what it names; else false.
bool FollowLink(Handle& directory, char* leaf, const Look& link);

// Opens into `held` the file of the look `look` at `leaf`, whose
// attributes the new file will get; false when it is not that file. A
// system that carries nothing across holds kNoHandle.
bool HoldFile(Handle directory, const char* leaf, const Look& look,
              Handle& held);

// Creates `leaf` for writing, for the running user alone, never through
// anything of that name, and looks at it into `made` (kUnseen when that
// fails) before PrepareRun's cleanup could see it: its handle,
// kNameTaken, or kNoHandle.
Handle CreateNewFile(Handle directory, const char* leaf, Look& made);

// Gives the new file `handle` what the old one (`held`, looked at as
// `old`) carried: owner and group as far as the user may, ACL, extended
// attributes, then mode, never letting in anyone whom the old file kept
// out; with no old file, what an open with mode 0666 would give. False
// when it cannot; true on a system that keeps none of these.
bool CarryAttributes(Handle directory, Handle held, const Look& old,
                     Handle handle);

// Flushes the file to the disk when `flush` and closes it; false if either
// failed.
bool CloseFile(Handle handle, bool flush);

// How a step on names went.
enum Step {
  kStepDone,
  kStepFailed,
  kStepNoName,       // a name it needs is not there
  kStepUnsupported,  // the system or file system cannot take that step
};

// The ways of putting `from` at `to` in one directory.
enum RenameWay {
  kExchange,    // swap the two names, both existing, in one step
  kOver,        // rename, replacing whatever has the name `to`
  kNew,         // rename, never replacing: fails when `to` exists
  kSecondName,  // a second name `to`, never replacing; `from` stays
};

// Puts `from` at `to` the way `way` says, or answers kStepUnsupported and
// the protocol takes another way: a plain rename alone is kNew (and kOver
// where it replaces).
Step Rename(Handle directory, const char* from, const char* to, RenameWay way);

// Removes `leaf`; kStepDone when it is gone, nothing there included.
Step RemoveName(Handle directory, const char* leaf);

// Flushes the directory's names to the disk: kStepUnsupported where the
// handle cannot (the user may not read it), or every step is on the disk.
Step SyncDirectory(Handle directory);

// The year such as 1993, month and day from 1, weekday 0 for Sunday.
struct DateTime {
  int year, month, day, weekday, hour, minute, second;
};

// The local date and time now.
DateTime LocalTimeNow();

// Calls PrepareRun's cleanup and ends the process with `status`.
void ExitProcess(int status);

}  // namespace pfx
