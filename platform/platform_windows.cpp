// The platform layer on Windows.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdint>

#include <ctime>

#include "platform/hosted.h"
#include "platform/platform.h"

namespace pfx {

namespace {

// A Ctrl-C ends the run with the status a shell gives a program ended by
// SIGINT elsewhere.
constexpr UINT kInterruptedStatus = 130;

void (*g_cleanup)() = nullptr;
SRWLOCK g_hold = SRWLOCK_INIT;
int g_hold_depth = 0;

// Ctrl-C, Ctrl-Break, the console window closed, a log-off, a shutdown.
// Windows calls this on a thread of its own, while the run goes on: the
// hold keeps it waiting until the run is in no half-made state, and for
// good once the new file is being put in place, until the run is done.
BOOL WINAPI OnConsoleEvent(DWORD /*event*/) {
  AcquireSRWLockExclusive(&g_hold);
  g_cleanup();
  // At once: nothing of the run's own is to be finished or flushed.
  TerminateProcess(GetCurrentProcess(), kInterruptedStatus);
  return TRUE;
}

bool NothingThere(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

void PrepareStandardStreams() {
  // The C library would otherwise turn every line feed into CR LF, and the
  // program's own CR LF into CR CR LF.
  _setmode(kStandardInput, _O_BINARY);
  _setmode(kStandardOutput, _O_BINARY);
  _setmode(kStandardError, _O_BINARY);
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

bool ForEachName(bool (*visit)(const char* name, void* context),
                 void* context) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA("*", &found);
  if (search == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_FILE_NOT_FOUND;
  }
  bool listed = true;
  while (visit(found.cFileName, context)) {
    if (!FindNextFileA(search, &found)) {
      listed = GetLastError() == ERROR_NO_MORE_FILES;
      break;
    }
  }
  FindClose(search);
  return listed;
}

PathKind KindAt(const char* path) {
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return NothingThere(GetLastError()) ? PathKind::kNothing
                                        : PathKind::kUnknown;
  }
  // MoveFileEx replaces a link itself, never what it names, so a link is
  // as good as a file here, as long as it is no directory's.
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathKind::kOther
                                                      : PathKind::kRegular;
}

bool MayReplace(const char* original) {
  // A read-only file is refused, as DOS refuses it: MoveFileEx would
  // replace it, and the mark would be lost.
  const DWORD attributes = GetFileAttributesA(original);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return NothingThere(GetLastError());
  }
  return (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

bool MayFollowLink(const char* /*link*/, const char* /*directory*/) {
  return false;
}

bool ReadLinkTarget(const char* /*path*/, char* /*target*/,
                    std::size_t /*size*/) {
  return false;
}

Handle OpenForReading(const char* path) {
  const int fd = _open(path, _O_RDONLY | _O_BINARY);
  return fd < 0 ? kNoHandle : fd;
}

unsigned NewFilePermissions(const char* /*original*/) {
  // A new file takes the folder's access rights.
  return 0;
}

Handle CreateNewFile(const char* path, unsigned /*permissions*/, bool& taken) {
  // Others may delete it while it is open: the console event's thread
  // removes it while the run may still be writing it.
  const HANDLE file =
      CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    taken = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    return kNoHandle;
  }
  taken = false;
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY);
  if (fd < 0) {
    CloseHandle(file);
    DeleteFileA(path);
    return kNoHandle;
  }
  return fd;
}

bool CopyOwnerAndMode(Handle /*handle*/, const char* /*original*/) {
  // A new file inherits the folder's access rights, as any other file
  // made there by the same user.
  return true;
}

bool SyncFile(Handle handle) {
  return _commit(handle) == 0;
}

bool CloseFile(Handle handle) {
  return _close(handle) == 0;
}

bool RenameOver(const char* from, const char* to) {
  return MoveFileExA(from, to,
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RenameNew(const char* from, const char* to) {
  // Without MOVEFILE_REPLACE_EXISTING, a file that appeared at `to` makes
  // the move fail.
  return MoveFileExA(from, to, MOVEFILE_WRITE_THROUGH) != 0;
}

bool SyncDirectory(const char* /*directory*/) {
  // MOVEFILE_WRITE_THROUGH has already made the rename durable.
  return true;
}

void RemoveFile(const char* path) {
  (void)_unlink(path);
}

void CatchInterrupts(void (*cleanup)()) {
  g_cleanup = cleanup;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void LetWritesFailPastSizeLimit() {
  // Windows has no file-size limit signal.
}

void HoldInterrupts() {
  if (g_hold_depth++ == 0) {
    AcquireSRWLockExclusive(&g_hold);
  }
}

void ReleaseInterrupts() {
  if (--g_hold_depth == 0) {
    ReleaseSRWLockExclusive(&g_hold);
  }
}

DateTime LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace pfx
