// The platform layer on MS-DOS 3.3 and later, and on FreeDOS, over Open
// Watcom's C library for DOS. DOS cannot rename a file over another, so the
// output is put in place in steps that always leave the old or the new
// complete configuration on the disk:
//   1. the new file is written as CALLSCRN.Tnn, committed and closed;
//   2. the old CALLSCRN.CFG, if any, is renamed to CALLSCRN.Onn;
//   3. CALLSCRN.Tnn is renamed to CALLSCRN.CFG;
//   4. CALLSCRN.Onn is deleted.
// A failure in step 3 renames the old file back. A Ctrl-C ends the run at
// once until step 2 begins, the search for a free CALLSCRN.Onn included;
// from then on the steps are finished whatever comes.
#include <dos.h>
#include <stdlib.h>
#include <string.h>

#include <cstddef>

#include "platform/platform.h"

namespace pfx {

namespace {

const unsigned kFileExists = 80;  // DOS's error for a name already taken

// File attributes as DOS keeps them.
const unsigned kReadOnly = 0x01;
const unsigned kVolumeLabel = 0x08;
const unsigned kDirectory = 0x10;

// The status of a run ended by Ctrl-C, as a shell gives a program ended
// by SIGINT elsewhere.
const int kInterruptedStatus = 130;

// A name of the steps above: the stem of the output's name and two digits.
const std::size_t kNameSize = 16;
const int kNameCount = 100;

struct PendingOutput {
  Handle handle;
  char temporary[kNameSize];  // empty when there is no unfinished output
  const char* target;
  bool replace;  // the Sysop agreed to replace a file at `target`
};

PendingOutput g_output = {kNoHandle, {'\0'}, nullptr, false};
int g_break_checking = 0;  // DOS's setting when the run began
// Set by HoldInterrupts: a Ctrl-C then no longer ends the run.
volatile int g_interrupts_held = 0;

// From the first step that touches the old file on, and as the run ends,
// every step runs to its end, so that neither a missing CALLSCRN.CFG nor
// a stray file is left: interruptions are held off for good.
void HoldInterrupts() {
  g_interrupts_held = 1;
}

// Gets (AL 0) or sets (AL 1, to `on`) DOS's BREAK checking.
int BreakChecking(unsigned char function, int on) {
  union REGS regs;
  regs.h.ah = 0x33;
  regs.h.al = function;
  regs.h.dl = static_cast<unsigned char>(on);
  intdos(&regs, &regs);
  return regs.h.dl;
}

// An INT 21h call on a name in the data segment: `function` in AH, the
// name at DS:DX and a second one, if any, at ES:DI. False when DOS reports
// an error.
bool NameCall(unsigned char function, const char* name, const char* second) {
  union REGS regs;
  struct SREGS segments;
  segread(&segments);
  segments.es = segments.ds;
  regs.h.ah = function;
  regs.h.al = 0;
  regs.x.dx = reinterpret_cast<unsigned>(name);
  regs.x.di = reinterpret_cast<unsigned>(second);
  intdosx(&regs, &regs, &segments);
  return regs.x.cflag == 0;
}

bool RenameFile(const char* from, const char* to) {
  return NameCall(0x56, from, to);
}

void DeleteFile(const char* name) {
  NameCall(0x41, name, name);
}

// The attributes of `name`, or -1 when nothing has that name.
long Attributes(const char* name) {
  unsigned attributes = 0;
  if (_dos_getfileattr(name, &attributes) != 0) {
    return -1;
  }
  return static_cast<long>(attributes);
}

// True for a file that DOS will not let the program replace: read-only,
// a directory, a volume label.
bool Unreplaceable(long attributes) {
  return attributes >= 0 && (static_cast<unsigned>(attributes) &
                             (kReadOnly | kDirectory | kVolumeLabel)) != 0;
}

// The output's `name` with its extension's last two letters replaced by
// two digits: CALLSCRN.CFG and 7 in 'T' give CALLSCRN.T07. False for a
// name that has no such extension or does not fit.
bool NumberedName(char* into, const char* name, char letter, int number) {
  const char* dot = strrchr(name, '.');
  const std::size_t stem =
      dot == nullptr ? 0 : static_cast<std::size_t>(dot - name) + 1;
  if (dot == nullptr || stem + 4 > kNameSize) {
    return false;
  }
  memcpy(into, name, stem);
  into[stem] = letter;
  into[stem + 1] = static_cast<char>('0' + number / 10);
  into[stem + 2] = static_cast<char>('0' + number % 10);
  into[stem + 3] = '\0';
  return true;
}

// Puts in `into` the first name of the output's `name`, `letter` and two
// digits under which nothing exists; false if all are taken.
bool FindFreeName(char* into, const char* name, char letter) {
  for (int number = 0; number < kNameCount; ++number) {
    if (!NumberedName(into, name, letter, number)) {
      return false;
    }
    if (Attributes(into) < 0) {
      return true;
    }
  }
  return false;
}

// Closes and removes the unfinished output, if any.
void RemovePending() {
  if (g_output.handle != kNoHandle) {
    _dos_close(g_output.handle);
  }
  g_output.handle = kNoHandle;
  if (g_output.temporary[0] != '\0') {
    DeleteFile(g_output.temporary);
    g_output.temporary[0] = '\0';
  }
}

// Ends the process, by any path, a Ctrl-C's included: nothing unfinished
// is left, and DOS's BREAK setting is the Sysop's again. The run has
// ended: a Ctrl-C here changes nothing.
void EndProcess(int status) {
  HoldInterrupts();
  RemovePending();
  BreakChecking(1, g_break_checking);
  union REGS regs;
  regs.h.ah = 0x4C;
  regs.h.al = static_cast<unsigned char>(status);
  intdos(&regs, &regs);
}

// INT 23h: a Ctrl-C or Ctrl-Break. DOS calls it on the program's own
// stack, from the call that met the key, before that call has done
// anything, and lets the handler make DOS calls of its own. The run ends
// here and now, so that a Ctrl-C at a console read needs no Enter to take
// effect, unless it is held off: then DOS goes on with the call.
void __interrupt __far OnBreak() {
  if (g_interrupts_held == 0) {
    EndProcess(kInterruptedStatus);
  }
}

// INT 24h: fail the call that met the error, so that no "Abort, Retry,
// Fail?" is ever asked and the program sees the error itself.
int __far OnCriticalError(unsigned /*device_error*/, unsigned /*error_code*/,
                          unsigned __far* /*device_header*/) {
  return _HARDERR_FAIL;
}

}  // namespace

void PrepareRun() {
  // The heap grows into DOS's memory a kilobyte at a time, not in the
  // library's usual 8 KB steps, so that the memory a run needs is its own
  // image and the little heap it uses (kDosMemoryNeed).
  _amblksiz = 1024;
  // DOS's handles carry bytes unchanged already; what it adds are the
  // "Abort, Retry, Fail?" question and its own end of the run on Ctrl-C,
  // both taken over here: a Ctrl-C ends the run with status 130, leaving
  // nothing unfinished.
  _harderr(OnCriticalError);
  _dos_setvect(0x23, OnBreak);
  // DOS looks for Ctrl-C in every call, not only at the console, so that
  // it stops the run at once, even while a long input is read.
  g_break_checking = BreakChecking(0, 0);
  BreakChecking(1, 1);
}

bool WriteAll(Handle handle, const char* bytes, std::size_t count) {
  while (count > 0) {
    const unsigned chunk = count > 0x8000u ? 0x8000u : count;
    unsigned written = 0;
    // A short write is how DOS reports a full disk.
    if (_dos_write(handle, bytes, chunk, &written) != 0 || written != chunk) {
      return false;
    }
    bytes += chunk;
    count -= chunk;
  }
  return true;
}

long ReadSome(Handle handle, char* bytes, std::size_t count) {
  const unsigned chunk = count > 0x8000u ? 0x8000u : count;
  unsigned got = 0;
  if (_dos_read(handle, bytes, chunk, &got) != 0) {
    return -1;
  }
  return static_cast<long>(got);
}

Block InputBlock() {
  // Small: it shares the 64 KB data segment with every list full.
  static char block[2048];
  Block input = {block, sizeof block};
  return input;
}

Handle OpenInput(const char* name) {
  int handle = kNoHandle;
  return _dos_open(name, 0, &handle) == 0 ? handle : kNoHandle;
}

bool CloseInput(Handle handle) {
  return _dos_close(handle) == 0;
}

bool OutputExists(const char* name) {
  return Attributes(name) >= 0;
}

Handle CreateOutput(const char* name, bool replace) {
  const long attributes = Attributes(name);
  // A file that appeared since the look was never asked about.
  if (Unreplaceable(attributes) || (attributes >= 0 && !replace)) {
    return kNoHandle;
  }
  g_output.target = name;
  g_output.replace = replace;
  for (int number = 0; number < kNameCount; ++number) {
    char temporary[kNameSize];
    if (!NumberedName(temporary, name, 'T', number)) {
      break;
    }
    int handle = kNoHandle;
    const unsigned error = _dos_creatnew(temporary, _A_NORMAL, &handle);
    if (error == 0) {
      strcpy(g_output.temporary, temporary);
      g_output.handle = handle;
      return handle;
    }
    if (error != kFileExists) {
      break;
    }
  }
  return kNoHandle;
}

CommitResult CommitOutput(Handle handle) {
  bool ok = _dos_commit(handle) == 0;
  ok = _dos_close(handle) == 0 && ok;
  g_output.handle = kNoHandle;
  const char* target = g_output.target;
  const long attributes = Attributes(target);
  // A file that appeared without a yes is never moved aside; one that
  // appears later makes the rename below fail, as DOS's never replaces.
  ok = ok && !Unreplaceable(attributes) && (attributes < 0 || g_output.replace);
  char old[kNameSize] = {'\0'};
  if (ok && attributes >= 0) {
    // A Ctrl-C still ends the run while a free name is looked for; the
    // rename that moves the old file aside is the first step held.
    ok = FindFreeName(old, target, 'O');
    HoldInterrupts();
    // A failed rename is a failure of the disk, not a taken name: it
    // ends the replacement rather than trying the next name.
    ok = ok && RenameFile(target, old);
    if (!ok) {
      old[0] = '\0';
    }
  }
  HoldInterrupts();
  if (ok && !RenameFile(g_output.temporary, target)) {
    if (old[0] != '\0') {
      RenameFile(old, target);
    }
    ok = false;
  }
  if (!ok) {
    RemovePending();
    return kCommitFailed;
  }
  g_output.temporary[0] = '\0';
  if (old[0] != '\0') {
    DeleteFile(old);
  }
  return kCommitDone;
}

void DiscardOutput(Handle handle) {
  _dos_close(handle);
  g_output.handle = kNoHandle;
  RemovePending();
}

DateTime LocalTimeNow() {
  struct dosdate_t date;
  struct dostime_t time;
  _dos_getdate(&date);
  _dos_gettime(&time);
  DateTime now = {date.year, date.month,  date.day,   date.dayofweek,
                  time.hour, time.minute, time.second};
  return now;
}

void ExitProcess(int status) {
  EndProcess(status);
}

}  // namespace pfx
