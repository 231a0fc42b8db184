// The platform's primitives on Windows XP and later, over KERNEL32 and
// MSVCRT; only the hosted builds compile it, in C++20. There is no
// exchange: the new file goes in by one MoveFileEx, and every name is in
// the current folder.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>

#include "platform/platform.h"

namespace pfx {

namespace {

const UINT kInterruptedStatus = 130;  // as a shell gives for SIGINT

void NoCleanup() {}
void (*g_cleanup)() = NoCleanup;
CRITICAL_SECTION g_hold;

// Ctrl-C, Ctrl-Break, the console closed, a log-off, a shutdown: called
// on a thread of its own while the run goes on, it waits out any hold.
BOOL WINAPI OnConsoleEvent(DWORD /*event*/) {
  EnterCriticalSection(&g_hold);
  g_cleanup();
  // At once: nothing of the run's own is to be finished or flushed.
  TerminateProcess(GetCurrentProcess(), kInterruptedStatus);
  return TRUE;
}

unsigned Chunk(std::size_t count) {
  return count > 0x10000 ? 0x10000u : static_cast<unsigned>(count);
}

}  // namespace

void PrepareRun(void (*cleanup)()) {
  // Else the C library would make the program's own CR LF CR CR LF.
  _setmode(kStandardInput, _O_BINARY);
  _setmode(kStandardOutput, _O_BINARY);
  _setmode(kStandardError, _O_BINARY);
  InitializeCriticalSection(&g_hold);
  g_cleanup = cleanup;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

// The console event's thread waits while held; a critical section nests
// within its own thread.
void HoldInterrupts() {
  EnterCriticalSection(&g_hold);
}

void ReleaseInterrupts() {
  LeaveCriticalSection(&g_hold);
}

bool WriteAll(Handle handle, const char* bytes, std::size_t count) {
  int written = 1;
  for (std::size_t done = 0; done < count && written > 0; done += written) {
    written = _write(handle, bytes + done, Chunk(count - done));
  }
  return written > 0;
}

long ReadSome(Handle handle, char* bytes, std::size_t count) {
  return _read(handle, bytes, Chunk(count));
}

Block InputBlock() {
  static char block[256 * 1024];
  return {block, sizeof block};
}

bool ListNames(bool (*consider)(void* context, const char* name),
               void* context) {
  WIN32_FIND_DATAA found;
  const HANDLE listing = FindFirstFileA("*", &found);
  if (listing == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_FILE_NOT_FOUND;
  }
  bool listed = true;
  while (consider(context, found.cFileName)) {
    if (!FindNextFileA(listing, &found)) {
      listed = GetLastError() == ERROR_NO_MORE_FILES;
      break;
    }
  }
  FindClose(listing);
  return listed;
}

Handle OpenInput(const char* name) {
  const int fd = _open(name, _O_RDONLY | _O_BINARY);
  return fd < 0 ? kNoHandle : fd;
}

Look LookAt(Handle /*directory*/, const char* leaf) {
  const DWORD attributes = GetFileAttributesA(leaf);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    const bool nothing =
        error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return {nothing ? kNothing : kUnseen, false, 0, 0};
  }
  // MoveFileEx replaces a link itself, never what it names, so a link is
  // a file here unless a directory's. A read-only file is refused, as on
  // DOS, where MoveFileEx would replace it and lose the mark.
  const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return {folder ? kOtherFile : kRegularFile,
          (attributes & FILE_ATTRIBUTE_READONLY) == 0, 0, 0};
}

Handle CreateNewFile(Handle /*directory*/, const char* leaf, Look& made) {
  // The console event's thread may delete it while it is open, but never
  // while it is being made.
  HoldInterrupts();
  const HANDLE file =
      CreateFileA(leaf, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD error = GetLastError();
  if (file != INVALID_HANDLE_VALUE) {
    made = {kRegularFile, true, 0, 0};
  }
  ReleaseInterrupts();
  if (file == INVALID_HANDLE_VALUE) {
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
               ? kNameTaken
               : kNoHandle;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    DeleteFileA(leaf);
  }
  return fd < 0 ? kNoHandle : fd;
}

bool CloseFile(Handle handle, bool flush) {
  const bool flushed = !flush || _commit(handle) == 0;
  return _close(handle) == 0 && flushed;
}

Step Rename(Handle /*directory*/, const char* from, const char* to,
            RenameWay way) {
  if (way == kExchange || way == kSecondName) {
    return kStepUnsupported;
  }
  // Without MOVEFILE_REPLACE_EXISTING a file that appeared at the name
  // fails the move.
  const DWORD replace = way == kOver ? MOVEFILE_REPLACE_EXISTING : 0;
  if (MoveFileExA(from, to, replace | MOVEFILE_WRITE_THROUGH)) {
    return kStepDone;
  }
  return GetLastError() == ERROR_FILE_NOT_FOUND ? kStepNoName : kStepFailed;
}

Step RemoveName(Handle /*directory*/, const char* leaf) {
  return DeleteFileA(leaf) || GetLastError() == ERROR_FILE_NOT_FOUND
             ? kStepDone
             : kStepFailed;
}

DateTime LocalTimeNow() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  return {local.wYear, local.wMonth,  local.wDay,   local.wDayOfWeek,
          local.wHour, local.wMinute, local.wSecond};
}

void ExitProcess(int status) {
  g_cleanup();
  std::exit(status);
}

}  // namespace pfx
