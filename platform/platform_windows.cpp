// The platform layer on Windows XP and later, over KERNEL32 and MSVCRT;
// only the hosted builds compile it, in C++20. The new output goes in the
// old file's place by one MoveFileEx.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/names.h"
#include "platform/platform.h"

namespace pfx {

namespace {

const UINT kInterruptedStatus = 130;  // as a shell gives for SIGINT

PendingOutput g_output = {kNoHandle, "", "", ""};
// What the look at the output's name found there.
struct Look {
  bool made = false;
  char name[kNameSize]{};  // the name it is listed under
  bool exists = true;      // something may have that name
  bool usable = false;     // nothing has it, or a file that may be replaced
  bool file = false;       // a file has it
};
Look g_look;
CRITICAL_SECTION g_hold;

// Holds interruptions off until the matching release, keeping the console
// event's thread waiting; one never released holds for good. A critical
// section nests within its own thread.
void HoldInterrupts() {
  EnterCriticalSection(&g_hold);
}

void ReleaseInterrupts() {
  LeaveCriticalSection(&g_hold);
}

bool NothingThere(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Removes the temporary file, if any, keeping in `left` a name it cannot.
void RemovePending() {
  HoldInterrupts();
  if (g_output.temporary[0] != '\0' && !DeleteFileA(g_output.temporary) &&
      !NothingThere(GetLastError())) {
    std::strcpy(g_output.left, g_output.temporary);
  }
  g_output.temporary[0] = '\0';
  ReleaseInterrupts();
}

// Ctrl-C, Ctrl-Break, the console closed, a log-off, a shutdown: called
// on a thread of its own while the run goes on, it waits out any hold.
BOOL WINAPI OnConsoleEvent(DWORD /*event*/) {
  EnterCriticalSection(&g_hold);
  if (g_output.temporary[0] != '\0') {
    DeleteFileA(g_output.temporary);
  }
  // At once: nothing of the run's own is to be finished or flushed.
  TerminateProcess(GetCurrentProcess(), kInterruptedStatus);
  return TRUE;
}

// Starts `search` for `name` and lists the current folder into it; false
// when it could not be listed to its end.
bool FindName(NameSearch& search, const char* name) {
  StartNameSearch(search, name);
  WIN32_FIND_DATAA found;
  const HANDLE listing = FindFirstFileA("*", &found);
  if (listing == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_FILE_NOT_FOUND;
  }
  bool listed = true;
  while (ConsiderName(search, found.cFileName)) {
    if (!FindNextFileA(listing, &found)) {
      listed = GetLastError() == ERROR_NO_MORE_FILES;
      break;
    }
  }
  FindClose(listing);
  return listed;
}

// Looks once at what stands at the output's `name`.
void LookAtOutput(const char* name) {
  if (g_look.made) {
    return;
  }
  g_look.made = true;
  NameSearch search;
  // Unlisted, a case variant of the name may be there unseen.
  const bool listed = FindName(search, name);
  std::strcpy(g_look.name, FoundName(search));
  const DWORD attributes = GetFileAttributesA(g_look.name);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const bool nothing = NothingThere(GetLastError());
    g_look.exists = !nothing || !listed;
    g_look.usable = nothing && listed;
    return;
  }
  // MoveFileEx replaces a link itself, never what it names, so a link is
  // a file here unless a directory's. A read-only file is refused, as on
  // DOS, where MoveFileEx would replace it and lose the mark.
  g_look.file = true;
  g_look.usable =
      listed &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

}  // namespace

void PrepareRun() {
  // Else the C library would make the program's own CR LF CR CR LF.
  _setmode(kStandardInput, _O_BINARY);
  _setmode(kStandardOutput, _O_BINARY);
  _setmode(kStandardError, _O_BINARY);
  InitializeCriticalSection(&g_hold);
  // The end of the run, by any path, removes the unfinished output.
  std::atexit(RemovePending);
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

bool WriteAll(Handle handle, const char* bytes, std::size_t count) {
  while (count > 0) {
    const unsigned chunk =
        count > 0x10000 ? 0x10000u : static_cast<unsigned>(count);
    const int written = _write(handle, bytes, chunk);
    if (written <= 0) {
      return false;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

long ReadSome(Handle handle, char* bytes, std::size_t count) {
  const unsigned chunk =
      count > 0x10000 ? 0x10000u : static_cast<unsigned>(count);
  return _read(handle, bytes, chunk);
}

Block InputBlock() {
  static char block[256 * 1024];
  return {block, sizeof block};
}

Handle OpenInput(const char* name) {
  NameSearch search;
  FindName(search, name);
  const int fd = _open(FoundName(search), _O_RDONLY | _O_BINARY);
  return fd < 0 ? kNoHandle : fd;
}

bool CloseInput(Handle handle) {
  return _close(handle) == 0;
}

bool OutputExists(const char* name) {
  LookAtOutput(name);
  return g_look.exists;
}

Handle CreateOutput(const char* name, bool replace) {
  LookAtOutput(name);
  if (!g_look.usable || (g_look.file && !replace)) {
    return kNoHandle;
  }
  // Held, so that the file is never made unrecorded for the cleanup; the
  // console event's thread may delete it while it is open.
  HoldInterrupts();
  const Handle handle =
      CreateTemporary(g_output, name, [](const char* temporary) {
        const HANDLE file = CreateFileA(
            temporary, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
          const DWORD error = GetLastError();
          const bool taken =
              error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
          return taken ? kNameTaken : kNoHandle;
        }
        const int fd =
            _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
        if (fd < 0) {
          CloseHandle(file);
          DeleteFileA(temporary);
        }
        return fd < 0 ? kNoHandle : fd;
      });
  ReleaseInterrupts();
  return handle;
}

CommitResult CommitOutput(Handle handle) {
  bool ok = _commit(handle) == 0;
  ok = _close(handle) == 0 && ok;
  g_output.handle = kNoHandle;
  // From the move on, the run is finished whatever comes.
  HoldInterrupts();
  // Without MOVEFILE_REPLACE_EXISTING a file that appeared at the name
  // fails the move.
  const DWORD replace = g_look.file ? MOVEFILE_REPLACE_EXISTING : 0;
  if (!ok || !MoveFileExA(g_output.temporary, g_look.name,
                          replace | MOVEFILE_WRITE_THROUGH)) {
    RemovePending();
    return ResultOf(kCommitFailed, g_output);
  }
  g_output.temporary[0] = '\0';
  return ResultOf(kCommitDone, g_output);
}

CommitResult DiscardOutput(Handle handle) {
  _close(handle);
  g_output.handle = kNoHandle;
  RemovePending();
  return ResultOf(kCommitFailed, g_output);
}

DateTime LocalTimeNow() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  return {local.wYear, local.wMonth,  local.wDay,   local.wDayOfWeek,
          local.wHour, local.wMinute, local.wSecond};
}

void ExitProcess(int status) {
  // The exit handler removes any unfinished output.
  std::exit(status);
}

}  // namespace pfx
