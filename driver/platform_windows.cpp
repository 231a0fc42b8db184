// The platform layer on Windows.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <csignal>

#include "driver/platform.h"

namespace pfx {

namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGBREAK};

void (*g_cleanup)() = nullptr;

extern "C" void CleanUpAndRaise(int signal_number) {
  if (g_cleanup != nullptr) {
    g_cleanup();
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void PrepareStandardStreams() {
  // The C library would otherwise turn every line feed into CR LF, and the
  // program's own CR LF into CR CR LF.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::FILE* CreateNewFile(const char* path, bool& taken) {
  const int fd = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                       _S_IREAD | _S_IWRITE);
  taken = fd < 0 && errno == EEXIST;
  if (fd < 0) {
    return nullptr;
  }
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) {
    _close(fd);
  }
  return file;
}

bool CopyOwnerAndMode(std::FILE* /*file*/, const char* /*original*/) {
  // A new file inherits the directory's access rights, as any other file
  // made there by the same user.
  return true;
}

bool SyncFile(std::FILE* file) {
  return _commit(_fileno(file)) == 0;
}

bool RenameOver(const char* from, const char* to) {
  return MoveFileExA(from, to,
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void SyncDirectory(const char* /*directory*/) {
  // MOVEFILE_WRITE_THROUGH has already made the rename durable.
}

void RemoveFile(const char* path) {
  (void)_unlink(path);
}

void InstallInterruptCleanup(void (*cleanup)()) {
  g_cleanup = cleanup;
  for (int signal_number : kInterrupts) {
    std::signal(signal_number, CleanUpAndRaise);
  }
}

void HoldInterrupts() {
  // Windows cannot hold its console signals off. A Ctrl-C in the instant
  // between creating the temporary file and recording its name leaves the
  // file behind, never anything worse.
}

void ReleaseInterrupts() {}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  return local;
}

}  // namespace pfx
