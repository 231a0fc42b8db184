// The platform layer on MS-DOS 3.3 and later and FreeDOS, over Open
// Watcom's C library. DOS cannot rename a file over another, so the output
// goes in place in steps that always leave the old or the new file whole:
//   1. the new file is written as CALLSCRN.Tnn, committed and closed;
//   2. the old CALLSCRN.CFG, if any, is renamed to CALLSCRN.Onn;
//   3. CALLSCRN.Tnn is renamed to CALLSCRN.CFG;
//   4. CALLSCRN.Onn is deleted.
// A failure in step 3 renames the old file back; when that fails too, the
// run names both files. A Ctrl-C ends the run at once until step 2 begins;
// from then on the steps are finished whatever comes.
#include <dos.h>
#include <stdlib.h>
#include <string.h>

#include <cstddef>

#include "platform/names.h"
#include "platform/platform.h"

// The heap grows a kilobyte at a time, not the C library's 8 KB, so that
// a run needs only its image and the little heap that its header asks DOS
// for. Set here, in the data the EXE is loaded with, in place of the C
// library's own: the start-up code allocates the argument list before
// main, and with 8 KB steps it would find too little memory and pass on
// no arguments at all.
unsigned _amblksiz = 1024;

namespace pfx {

namespace {

const unsigned kFileExists = 80;  // DOS's error for a name already taken
const unsigned char kRename = 0x56, kDelete = 0x41;  // INT 21h's calls

const int kInterruptedStatus = 130;  // as a shell gives for SIGINT

PendingOutput g_output = {kNoHandle, "", "", ""};
const char* g_target = nullptr;
bool g_replace = false;    // the Sysop agreed to replace a file at `g_target`
int g_break_checking = 0;  // DOS's setting when the run began
unsigned g_input_device = 0;  // standard input's IOCTL 4400h bits
// While held, a Ctrl-C no longer ends the run. Holds nest, as on every
// system; here the run needs only the ones for good, never released.
volatile int g_hold_depth = 0;

void HoldInterrupts() {
  ++g_hold_depth;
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

// INT 21h `function` on the name at DS:DX and a second at ES:DI; false
// when DOS reports an error.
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

// The attributes of `name`, or -1 when nothing has that name.
long Attributes(const char* name) {
  unsigned attributes = 0;
  if (_dos_getfileattr(name, &attributes) != 0) {
    return -1;
  }
  return static_cast<long>(attributes);
}

// False when the file is still there afterwards: MS-DOS 4.00 reports no
// error for a delete that a write-protected disk refused.
bool DeleteFile(const char* name) {
  NameCall(kDelete, name, name);
  return Attributes(name) < 0;
}

// True for what DOS will not let the program replace: a read-only file,
// a directory, a volume label.
bool Unreplaceable(long attributes) {
  return attributes >= 0 && (static_cast<unsigned>(attributes) &
                             (_A_RDONLY | _A_SUBDIR | _A_VOLID)) != 0;
}

// CreateTemporary's `create`.
Handle CreateNewFile(const char* name) {
  int handle = kNoHandle;
  const unsigned error = _dos_creatnew(name, _A_NORMAL, &handle);
  return error == 0 ? handle : error == kFileExists ? kNameTaken : kNoHandle;
}

// FirstFreeName's `take` for a name that nothing has.
Handle NothingHasIt(const char* name) {
  return Attributes(name) < 0 ? 0 : kNameTaken;
}

// Closes and removes the unfinished output, if any, keeping in `left` a
// name it cannot remove, as on a floppy write-protected meanwhile.
void RemovePending() {
  if (g_output.handle != kNoHandle) {
    _dos_close(g_output.handle);
  }
  g_output.handle = kNoHandle;
  if (g_output.temporary[0] != '\0' && !DeleteFile(g_output.temporary)) {
    strcpy(g_output.left, g_output.temporary);
  }
  g_output.temporary[0] = '\0';
}

// Ends the process by any path, a Ctrl-C's included, leaving nothing
// unfinished and DOS's BREAK setting the Sysop's again.
void EndProcess(int status) {
  HoldInterrupts();
  RemovePending();
  BreakChecking(1, g_break_checking);
  union REGS regs;
  regs.h.ah = 0x4C;
  regs.h.al = static_cast<unsigned char>(status);
  intdos(&regs, &regs);
}

// INT 23h, Ctrl-C or Ctrl-Break, called on the program's stack from the
// DOS call that met the key before it did anything, and free to call DOS:
// the run ends at once, needing no Enter at a console read, unless held.
void __interrupt __far OnBreak() {
  if (g_hold_depth == 0) {
    EndProcess(kInterruptedStatus);
  }
}

// INT 24h: fails the call that met the error, so that the program sees
// it and no "Abort, Retry, Fail?" is asked.
int __far OnCriticalError(unsigned, unsigned, unsigned __far*) {
  return _HARDERR_FAIL;
}

// IOCTL 4400h's bits for a device, the console's input and NUL.
const unsigned kDevice = 0x80, kConsoleInput = 0x01, kNulDevice = 0x04;

unsigned InputDevice() {
  union REGS regs;
  regs.x.ax = 0x4400;
  regs.x.bx = kStandardInput;
  intdos(&regs, &regs);
  return regs.x.cflag == 0 && (regs.x.dx & kDevice) != 0 ? regs.x.dx : 0;
}

}  // namespace

void PrepareRun() {
  g_input_device = InputDevice();
  // DOS's handles carry bytes unchanged; its disk-error question and its
  // end of the run on Ctrl-C are taken over.
  _harderr(OnCriticalError);
  _dos_setvect(0x23, OnBreak);
  // Ctrl-C is looked for in every call, so that it stops a long read too.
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
  const bool input = handle == kStandardInput;
  // The NUL device gives nothing, though some DOSes fill the read.
  if (input && (g_input_device & kNulDevice) != 0) {
    return 0;
  }
  // Keys typed at the console before the question showed, as while the
  // input was read, never answer it: DOS drops them (INT 21h 0Ch) before
  // the first read, and only what is typed after the question counts.
  static bool typed_ahead_dropped = false;
  if (input && (g_input_device & kConsoleInput) != 0 && !typed_ahead_dropped) {
    typed_ahead_dropped = true;
    union REGS regs;
    regs.x.ax = 0x0C00;  // AL 0: flush the keyboard's buffer, read nothing
    intdos(&regs, &regs);
  }
  const unsigned chunk = count > 0x8000u ? 0x8000u : count;
  unsigned got = 0;
  if (_dos_read(handle, bytes, chunk, &got) != 0) {
    return -1;
  }
  // A typed Ctrl-C that DOSBox hands over in the line, where a real DOS
  // breaks the read, ends the run as there.
  if (input && (g_input_device & kConsoleInput) != 0 && g_hold_depth == 0 &&
      memchr(bytes, 0x03, got) != nullptr) {
    EndProcess(kInterruptedStatus);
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
  g_target = name;
  g_replace = replace;
  return CreateTemporary(g_output, name, CreateNewFile);
}

CommitResult CommitOutput(Handle handle) {
  bool ok = _dos_commit(handle) == 0;
  ok = _dos_close(handle) == 0 && ok;
  g_output.handle = kNoHandle;
  const long attributes = Attributes(g_target);
  // A file that appeared without a yes is never moved aside; one that
  // appears later makes the rename fail, as DOS never renames over one.
  ok = ok && !Unreplaceable(attributes) && (attributes < 0 || g_replace);
  char old[kNameSize] = {'\0'};
  // A Ctrl-C still ends the run while a free name is looked for.
  if (ok && attributes >= 0) {
    ok = FirstFreeName(old, g_target, 'O', NothingHasIt) != kNoHandle;
  }
  // Held for good from the first rename; a failed rename is the disk's
  // failure, not a taken name, and ends the replacement.
  HoldInterrupts();
  if (ok && old[0] != '\0' && !NameCall(kRename, g_target, old)) {
    old[0] = '\0';
    ok = false;
  }
  if (ok && !NameCall(kRename, g_output.temporary, g_target)) {
    ok = false;
    if (old[0] != '\0' && !NameCall(kRename, old, g_target)) {
      // Neither has the name: both stay, complete, and are named.
      strcpy(g_output.set_aside, old);
      strcpy(g_output.left, g_output.temporary);
      g_output.temporary[0] = '\0';
      return ResultOf(kCommitOldSetAside, g_output);
    }
  }
  if (!ok) {
    RemovePending();
    return ResultOf(kCommitFailed, g_output);
  }
  g_output.temporary[0] = '\0';
  if (old[0] != '\0' && !DeleteFile(old)) {
    strcpy(g_output.left, old);
  }
  return ResultOf(kCommitDone, g_output);
}

CommitResult DiscardOutput(Handle /*handle*/) {
  RemovePending();
  return ResultOf(kCommitFailed, g_output);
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
