// The platform layer on MS-DOS 3.3 and later, through INT 21h. DOS cannot
// rename a file over another, so the output is put in place in steps that
// always leave the old or the new complete configuration on the disk:
//   1. the new file is written as CALLSCRN.Tnn, committed and closed;
//   2. the old CALLSCRN.CFG, if any, is renamed to CALLSCRN.Onn;
//   3. CALLSCRN.Tnn is renamed to CALLSCRN.CFG;
//   4. CALLSCRN.Onn is deleted.
// A failure in step 3 renames the old file back. A Ctrl-C ends the run at
// once until step 2 begins, the search for a free CALLSCRN.Onn included;
// from then on the steps are finished whatever comes.
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/dos/int21.h"
#include "platform/dos/start.h"
#include "platform/platform.h"

namespace pfx {

namespace {

constexpr int kFileExists = 80;

// The 8.3 names of the steps above: a stem and two digits.
constexpr const char* kNewStem = "CALLSCRN.T";
constexpr const char* kOldStem = "CALLSCRN.O";
constexpr int kNameCount = 100;

using Name = std::array<char, 16>;

struct PendingOutput {
  Handle handle = kNoHandle;
  Name temporary{};  // empty when there is no unfinished output
  const char* target = nullptr;
  bool replace = false;  // the Sysop agreed to replace a file at `target`
};

PendingOutput g_output;
bool g_break_checking = false;  // DOS's setting when the run began

void NumberedName(Name& name, const char* stem, int number) {
  const std::size_t length = std::strlen(stem);
  std::memcpy(name.data(), stem, length);
  name[length] = static_cast<char>('0' + number / 10);
  name[length + 1] = static_cast<char>('0' + number % 10);
  name[length + 2] = '\0';
}

// Puts in `name` the first name of `stem` and two digits under which
// nothing exists; false if all are taken.
bool FindFreeName(Name& name, const char* stem) {
  for (int number = 0; number < kNameCount; ++number) {
    NumberedName(name, stem, number);
    if (dos::Attributes(name.data()) < 0) {
      return true;
    }
  }
  return false;
}

// Closes and removes the unfinished output, if any.
void RemovePending() {
  if (g_output.handle != kNoHandle) {
    dos::Close(g_output.handle);
  }
  g_output.handle = kNoHandle;
  if (g_output.temporary[0] != '\0') {
    dos::Delete(g_output.temporary.data());
    g_output.temporary[0] = '\0';
  }
}

// Runs as the process ends, by any path, a Ctrl-C's included: nothing
// unfinished is left, and DOS's BREAK setting is the Sysop's again. The
// run has ended: a Ctrl-C here changes nothing.
void EndOfRun() {
  __break_held = 1;
  RemovePending();
  dos::SetBreakChecking(g_break_checking);
}

// From the first step that touches the old file on, every step runs to
// its end, so that neither a missing CALLSCRN.CFG nor a stray file is
// left: a Ctrl-C no longer ends the run.
void HoldOffBreak() {
  __break_held = 1;
}

// True for a file that DOS will not let the program replace: read-only,
// a directory, a volume label.
bool Unreplaceable(long attributes) {
  return attributes >= 0 && (attributes & (dos::kReadOnly | dos::kDirectory |
                                           dos::kVolumeLabel)) != 0;
}

}  // namespace

void PrepareRun() {
  // DOS's handles carry bytes unchanged already; what it adds are the
  // "Abort, Retry, Fail?" question and its own end of the run on Ctrl-C,
  // both taken over here: a Ctrl-C ends the run with status 130, leaving
  // nothing unfinished.
  dos::SetInterruptVector(0x24, DosCriticalErrorHandler);
  dos::SetInterruptVector(0x23, DosBreakHandler);
  // DOS looks for Ctrl-C in every call, not only at the console, so that
  // it stops the run at once, even while a long input is read.
  g_break_checking = dos::BreakChecking();
  dos::SetExitRoutine(EndOfRun);
  dos::SetBreakChecking(true);
}

bool WriteAll(Handle handle, const char* bytes, std::size_t count) {
  while (count > 0) {
    const auto chunk =
        static_cast<std::uint16_t>(count > 0x8000 ? 0x8000 : count);
    const long written = dos::Write(handle, bytes, chunk);
    // A short write is how DOS reports a full disk.
    if (written != chunk) {
      return false;
    }
    bytes += chunk;
    count -= chunk;
  }
  return true;
}

long ReadSome(Handle handle, char* bytes, std::size_t count) {
  const auto chunk =
      static_cast<std::uint16_t>(count > 0x8000 ? 0x8000 : count);
  return dos::Read(handle, bytes, chunk);
}

Block InputBlock() {
  // Small: it shares the 64 KB data segment with every list full.
  static std::array<char, 2048> block;
  return {block.data(), block.size()};
}

Handle OpenInput(const char* name) {
  const long handle = dos::Open(name, 0);
  return handle < 0 ? kNoHandle : static_cast<Handle>(handle);
}

bool CloseInput(Handle handle) {
  return dos::Close(handle) >= 0;
}

bool OutputExists(const char* name) {
  return dos::Attributes(name) >= 0;
}

Handle CreateOutput(const char* name, bool replace) {
  const long attributes = dos::Attributes(name);
  // A file that appeared since the look was never asked about.
  if (Unreplaceable(attributes) || (attributes >= 0 && !replace)) {
    return kNoHandle;
  }
  g_output.target = name;
  g_output.replace = replace;
  for (int number = 0; number < kNameCount; ++number) {
    Name temporary;
    NumberedName(temporary, kNewStem, number);
    const long handle = dos::CreateNew(temporary.data());
    if (handle >= 0) {
      g_output.temporary = temporary;
      g_output.handle = static_cast<Handle>(handle);
      return g_output.handle;
    }
    if (dos::DosError() != kFileExists) {
      break;
    }
  }
  return kNoHandle;
}

CommitResult CommitOutput(Handle handle) {
  bool ok = dos::Commit(handle) >= 0;
  ok = dos::Close(handle) >= 0 && ok;
  g_output.handle = kNoHandle;
  const char* target = g_output.target;
  const long attributes = dos::Attributes(target);
  // A file that appeared without a yes is never moved aside; one that
  // appears later makes the rename below fail, as DOS's never replaces.
  ok = ok && !Unreplaceable(attributes) && (attributes < 0 || g_output.replace);
  Name old{};
  if (ok && attributes >= 0) {
    // A Ctrl-C still ends the run while a free name is looked for; the
    // rename that moves the old file aside is the first step held.
    ok = FindFreeName(old, kOldStem);
    HoldOffBreak();
    // A failed rename is a failure of the disk, not a taken name: it
    // ends the replacement rather than trying the next name.
    ok = ok && dos::Rename(target, old.data()) >= 0;
    if (!ok) {
      old[0] = '\0';
    }
  }
  HoldOffBreak();
  if (ok && dos::Rename(g_output.temporary.data(), target) < 0) {
    if (old[0] != '\0') {
      dos::Rename(old.data(), target);
    }
    ok = false;
  }
  if (!ok) {
    RemovePending();
    return kCommitFailed;
  }
  g_output.temporary[0] = '\0';
  if (old[0] != '\0') {
    dos::Delete(old.data());
  }
  return kCommitDone;
}

void DiscardOutput(Handle handle) {
  dos::Close(handle);
  g_output.handle = kNoHandle;
  RemovePending();
}

DateTime LocalTimeNow() {
  const dos::Clock clock = dos::ReadClock();
  return {clock.year, clock.month,  clock.day,   clock.weekday,
          clock.hour, clock.minute, clock.second};
}

void ExitProcess(int status) {
  dos::EndProcess(status);
}

}  // namespace pfx
