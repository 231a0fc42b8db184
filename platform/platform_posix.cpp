// The platform layer on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <ctime>

#include "platform/hosted.h"
#include "platform/platform.h"

namespace pfx {

namespace {

// The signals that interrupt a run: Ctrl-C, a termination, a hang-up, a
// quit.
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void (*g_cleanup)() = nullptr;
sigset_t g_previous_mask;
int g_hold_depth = 0;

sigset_t InterruptSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : kInterrupts) {
    sigaddset(&set, signal_number);
  }
  return set;
}

extern "C" void CleanUpAndRaise(int signal_number) {
  g_cleanup();
  // The signal stays blocked until the handler returns; then its default
  // action ends the process, so that its parent sees it.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// Errors that say the file system cannot hold an attribute at all, as on
// FAT disks and SMB shares, rather than that setting it went wrong.
bool Unsupported(int error) {
  return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP ||
         error == EPERM;
}

}  // namespace

void PrepareStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // Read-only, so that writing to a closed standard output still fails
      // as it would have, while the descriptor stays taken.
      const int placeholder = open("/dev/null", O_RDONLY);
      if (placeholder >= 0 && placeholder != fd) {
        close(placeholder);
      }
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
}

bool WriteAll(Handle handle, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(handle, bytes, count);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

long ReadSome(Handle handle, char* bytes, std::size_t count) {
  for (;;) {
    const ssize_t got = read(handle, bytes, count);
    if (got >= 0 || errno != EINTR) {
      return static_cast<long>(got);
    }
  }
}

bool ForEachName(bool (*visit)(const char* name, void* context),
                 void* context) {
  DIR* directory = opendir(".");
  if (directory == nullptr) {
    return false;
  }
  bool listed = true;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(directory);
    if (entry == nullptr) {
      listed = errno == 0;
      break;
    }
    if (!visit(entry->d_name, context)) {
      break;
    }
  }
  closedir(directory);
  return listed;
}

bool AnythingAt(const char* path) {
  struct stat status;
  return lstat(path, &status) == 0 || errno != ENOENT;
}

bool MayReplace(const char* original) {
  // As the system would decide an open for writing: by the effective user,
  // so that root may replace any file, and only root.
  return faccessat(AT_FDCWD, original, W_OK, AT_EACCESS) == 0 ||
         errno == ENOENT;
}

LinkTarget ReadLinkTarget(const char* path, char* target, std::size_t size) {
  struct stat status;
  if (lstat(path, &status) != 0 || !S_ISLNK(status.st_mode)) {
    return LinkTarget::kNotALink;
  }
  const ssize_t length = readlink(path, target, size);
  if (length < 0 || static_cast<std::size_t>(length) >= size) {
    return LinkTarget::kUnreadable;
  }
  target[length] = '\0';
  return LinkTarget::kRead;
}

Handle OpenForReading(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return kNoHandle;
  }
  // A directory opens here, but on DOS and Windows it does not: it is no
  // file to read on any of them.
  struct stat status;
  if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    close(fd);
    return kNoHandle;
  }
  return fd;
}

Handle CreateNewFile(const char* path, bool& taken) {
  // O_EXCL with O_CREAT also refuses a symbolic link of that name.
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  taken = fd < 0 && errno == EEXIST;
  return fd < 0 ? kNoHandle : fd;
}

bool CopyOwnerAndMode(Handle fd, const char* original) {
  struct stat old;
  if (stat(original, &old) != 0) {
    return errno == ENOENT;
  }
  // The owner first: changing it clears the set-user-ID and set-group-ID
  // bits, which the mode then puts back. Only root may give the file away;
  // anyone may give it a group they belong to. Where neither is allowed,
  // the file stays the running user's.
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    (void)fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  return fchmod(fd, old.st_mode & 07777) == 0 || Unsupported(errno);
}

bool SyncFile(Handle handle) {
  return fsync(handle) == 0;
}

bool CloseFile(Handle handle) {
  return close(handle) == 0;
}

bool RenameOver(const char* from, const char* to) {
  return std::rename(from, to) == 0;
}

void SyncDirectory(const char* directory) {
  const int fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    (void)fsync(fd);
    close(fd);
  }
}

void RemoveFile(const char* path) {
  (void)unlink(path);
}

void CatchInterrupts(void (*cleanup)()) {
  g_cleanup = cleanup;
  struct sigaction action {};
  action.sa_handler = CleanUpAndRaise;
  // One interruption at a time: a second one waits for the first.
  action.sa_mask = InterruptSet();
  for (const int signal_number : kInterrupts) {
    // A signal ignored when the run began, as nohup leaves a hang-up,
    // stays ignored.
    struct sigaction before {};
    if (sigaction(signal_number, nullptr, &before) == 0 &&
        before.sa_handler != SIG_IGN) {
      sigaction(signal_number, &action, nullptr);
    }
  }
}

void LetWritesFailPastSizeLimit() {
  std::signal(SIGXFSZ, SIG_IGN);
}

void HoldInterrupts() {
  if (g_hold_depth++ == 0) {
    const sigset_t blocked = InterruptSet();
    sigprocmask(SIG_BLOCK, &blocked, &g_previous_mask);
  }
}

void ReleaseInterrupts() {
  if (--g_hold_depth == 0) {
    sigprocmask(SIG_SETMASK, &g_previous_mask, nullptr);
  }
}

DateTime LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace pfx
