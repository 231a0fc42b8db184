#include "driver/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "driver/diagnostics.h"

namespace fs = std::filesystem;

namespace pfx {

namespace {

[[noreturn]] void FileErrorAndDie(const char* what, const char* name) {
  const std::string message = SprintDup("%s failed on file: %s", what, name);
  ErrorAndDie("%s", message.c_str());
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The path of the temporary output, kept where a signal handler can read
// it: empty when there is none.
std::array<char, 4096> g_pending{};

#ifdef _WIN32
int RemoveFile(const char* path) {
  return _unlink(path);
}
#else
int RemoveFile(const char* path) {
  return unlink(path);
}
#endif

void RemovePending() {
  if (g_pending[0] != '\0') {
    RemoveFile(g_pending.data());
    g_pending[0] = '\0';
  }
}

extern "C" void RemovePendingAndRaise(int signal_number) {
  // Only async-signal-safe calls here: unlink, then the default action.
  if (g_pending[0] != '\0') {
    RemoveFile(g_pending.data());
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

constexpr int kInterrupts[] = {
    SIGINT,
    SIGTERM,
#ifdef SIGHUP
    SIGHUP,
#endif
#ifdef SIGQUIT
    SIGQUIT,
#endif
};

// Holding the interrupting signals off while the temporary file is
// created and its name recorded means no handler ever sees a half-made
// state. Returns the mask to restore.
#ifndef _WIN32
sigset_t HoldInterrupts() {
  sigset_t blocked;
  sigset_t previous;
  sigemptyset(&blocked);
  for (int signal_number : kInterrupts) {
    sigaddset(&blocked, signal_number);
  }
  sigprocmask(SIG_BLOCK, &blocked, &previous);
  return previous;
}

void ReleaseInterrupts(const sigset_t& previous) {
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}
#endif

// Opens a new file exclusively and records its name for the cleanup.
int OpenExclusive(const std::string& name, int flags, int mode) {
#ifndef _WIN32
  const sigset_t previous = HoldInterrupts();
#endif
  const int fd = open(name.c_str(), flags, mode);
  const int error = errno;
  if (fd >= 0) {
    std::memcpy(g_pending.data(), name.c_str(), name.size() + 1);
  }
#ifndef _WIN32
  ReleaseInterrupts(previous);
#endif
  errno = error;
  return fd;
}

void InstallCleanup() {
  static bool installed = false;
  if (installed) {
    return;
  }
  installed = true;
  std::atexit(RemovePending);
  for (int signal_number : kInterrupts) {
    std::signal(signal_number, RemovePendingAndRaise);
  }
#ifdef SIGXFSZ
  // Past a file-size limit, let the write fail instead of ending the run
  // before it can clean up.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// Follows symbolic links from `path` to the file they name, which may not
// exist yet. False for a loop of links.
bool FollowLinks(fs::path& path) {
  for (int depth = 0; depth < 40; ++depth) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) {
      return true;
    }
    const fs::path link = fs::read_symlink(path, error);
    if (error) {
      return false;
    }
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return false;
}

// Creates a new file beside `target` and opens it; -1 when it cannot.
int CreateTemporary(const fs::path& target, std::string& name) {
  const fs::path directory =
      target.has_parent_path() ? target.parent_path() : fs::path(".");
#ifdef _WIN32
  const int pid = _getpid();
  const int flags = _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY;
  const int mode = _S_IREAD | _S_IWRITE;
#else
  const int pid = static_cast<int>(getpid());
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  const int mode = 0666;  // less the umask, as for any new file
#endif
  for (int attempt = 0; attempt < 100; ++attempt) {
    name =
        (directory / (target.filename().string() + "." + std::to_string(pid) +
                      "-" + std::to_string(attempt) + ".tmp"))
            .string();
    if (name.size() >= g_pending.size()) {
      return -1;
    }
    const int fd = OpenExclusive(name, flags, mode);
    if (fd >= 0) {
      return fd;
    }
    if (errno != EEXIST) {
      return -1;
    }
  }
  return -1;
}

// Gives the new file the permission bits of the file it replaces.
bool KeepPermissions(int fd, const std::string& target) {
#ifdef _WIN32
  (void)fd;
  (void)target;
  return true;
#else
  struct stat old;
  if (stat(target.c_str(), &old) != 0) {
    return errno == ENOENT;  // nothing to keep
  }
  return fchmod(fd, old.st_mode & 07777) == 0;
#endif
}

bool SyncToDisk(std::FILE* file) {
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return fsync(fileno(file)) == 0;
#endif
}

bool RenameOver(const std::string& from, const std::string& to) {
#ifdef _WIN32
  return MoveFileExA(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

// Makes the rename itself durable. The file's own data is already on disk,
// and some file systems cannot sync a directory, so this is best effort.
void SyncDirectoryOf(const std::string& target) {
#ifndef _WIN32
  const fs::path path(target);
  const std::string directory =
      path.has_parent_path() ? path.parent_path().string() : ".";
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
#else
  (void)target;
#endif
}

}  // namespace

std::string FindName(const char* name) {
  if (Exists(name)) {
    return name;
  }
  std::vector<std::string> matches;
  std::error_code error;
  for (fs::directory_iterator it(".", error), end; !error && it != end;
       it.increment(error)) {
    std::string candidate = it->path().filename().string();
    if (SameIgnoringCase(candidate, name)) {
      matches.push_back(std::move(candidate));
    }
  }
  if (matches.empty()) {
    return name;
  }
  return *std::min_element(matches.begin(), matches.end());
}

InputFile OpenForReadOrDie(const char* name) {
  std::FILE* file = std::fopen(FindName(name).c_str(), "rb");
  if (file == nullptr) {
    FileErrorAndDie("Open", name);
  }
  return InputFromFile(file);
}

void CloseInputOrDie(InputFile& input, const char* name) {
  const bool failed = input.readError || std::ferror(input.file);
  std::fclose(input.file);
  input.file = nullptr;
  if (failed) {
    FileErrorAndDie("Read", name);
  }
}

bool OutputExists(const char* name) {
  return Exists(FindName(name));
}

OutputFile OpenForWriteOrDie(const char* name) {
  InstallCleanup();
  fs::path target = FindName(name);
  OutputFile output;
  if (!FollowLinks(target)) {
    FileErrorAndDie("Write", name);
  }
  output.target = target.string();
  const int fd = CreateTemporary(target, output.temporary);
  if (fd < 0) {
    FileErrorAndDie("Write", name);
  }
  if (KeepPermissions(fd, output.target)) {
    output.file = fdopen(fd, "wb");
  }
  if (output.file == nullptr) {
    close(fd);
    RemovePending();
    FileErrorAndDie("Write", name);
  }
  return output;
}

void CommitOutputOrDie(OutputFile& output, bool written, const char* name) {
  bool ok = written && std::fflush(output.file) == 0 &&
            !std::ferror(output.file) && SyncToDisk(output.file);
  ok = std::fclose(output.file) == 0 && ok;
  output.file = nullptr;
  ok = ok && RenameOver(output.temporary, output.target);
  if (!ok) {
    RemovePending();
    FileErrorAndDie("Write", name);
  }
  g_pending[0] = '\0';
  SyncDirectoryOf(output.target);
}

}  // namespace pfx
