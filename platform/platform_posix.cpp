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

// The signals that interrupt a run: every one that another process or the
// terminal may send and whose default action ends the process, Ctrl-C, a
// hang-up and a termination among them. The real-time signals, numbered
// at run time, are added to these. Left out are the faults that the
// program's own instructions raise, the file-size limit (a failed write),
// and SIGPIPE (a failed write to a reader that has gone).
constexpr int kInterrupts[] = {
    SIGHUP,    SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2,
    SIGALRM,   SIGPOLL, SIGVTALRM, SIGPROF, SIGXCPU, SIGSYS,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

void (*g_cleanup)() = nullptr;
sigset_t g_previous_mask;
int g_hold_depth = 0;

// Calls `act` with each signal that interrupts a run.
template <typename Act>
void ForEachInterrupt(Act act) {
  for (const int signal_number : kInterrupts) {
    act(signal_number);
  }
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX;
       ++signal_number) {
    act(signal_number);
  }
}

sigset_t InterruptSet() {
  sigset_t set;
  sigemptyset(&set);
  ForEachInterrupt(
      [&set](int signal_number) { sigaddset(&set, signal_number); });
  return set;
}

extern "C" void CleanUpAndRaise(int signal_number) {
  g_cleanup();
  // The signal stays blocked until the handler returns; then its default
  // action ends the process, so that its parent sees it.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// After a call that set the owner or the mode failed: true only when the
// new file already has the old file's permission bits, and its owner and
// group when `owner_too`, as on a file system that gives every file the
// same ones (FAT, a share), so that nothing was lost.
bool SameAsTheOldFile(int fd, const struct stat& old, bool owner_too) {
  struct stat now;
  if (fstat(fd, &now) != 0 || (now.st_mode & 07777) != (old.st_mode & 07777)) {
    return false;
  }
  return !owner_too || (now.st_uid == old.st_uid && now.st_gid == old.st_gid);
}

}  // namespace

void PrepareStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // Open the other way, so that reading a closed standard input and
      // writing a closed standard output still fail as they would have,
      // while the descriptor stays taken: no answer is read from nothing.
      const int placeholder =
          open("/dev/null", fd == kStandardInput ? O_WRONLY : O_RDONLY);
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

PathKind KindAt(const char* path) {
  struct stat status;
  if (lstat(path, &status) != 0) {
    return errno == ENOENT ? PathKind::kNothing : PathKind::kUnknown;
  }
  if (S_ISREG(status.st_mode)) {
    return PathKind::kRegular;
  }
  return S_ISLNK(status.st_mode) ? PathKind::kLink : PathKind::kOther;
}

bool MayReplace(const char* original) {
  // As the system would decide an open for writing: by the effective user,
  // so that root may replace any file, and only root.
  return faccessat(AT_FDCWD, original, W_OK, AT_EACCESS) == 0 ||
         errno == ENOENT;
}

bool MayFollowLink(const char* link, const char* directory) {
  struct stat link_status;
  struct stat directory_status;
  if (lstat(link, &link_status) != 0 ||
      stat(directory, &directory_status) != 0) {
    return false;
  }
  // The program follows the link itself, to rename onto its target, so
  // the kernel never gets to apply its own rule: another user's link in
  // a directory such as /tmp must not lead a run to a file of its choice.
  const bool open_to_all =
      (directory_status.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !open_to_all || link_status.st_uid == geteuid() ||
         link_status.st_uid == directory_status.st_uid;
}

bool ReadLinkTarget(const char* path, char* target, std::size_t size) {
  const ssize_t length = readlink(path, target, size);
  if (length < 0 || static_cast<std::size_t>(length) >= size) {
    return false;
  }
  target[length] = '\0';
  return true;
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

unsigned NewFilePermissions(const char* original) {
  struct stat old;
  if (stat(original, &old) != 0) {
    // Nothing to keep: what any new file gets, less the umask; and when
    // the old one cannot be looked at, for its owner alone.
    return errno == ENOENT ? 0666 : 0600;
  }
  return old.st_mode & 0777;
}

Handle CreateNewFile(const char* path, unsigned permissions, bool& taken) {
  // O_EXCL with O_CREAT also refuses a symbolic link of that name.
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                      static_cast<mode_t>(permissions));
  taken = fd < 0 && errno == EEXIST;
  return fd < 0 ? kNoHandle : fd;
}

bool CopyOwnerAndMode(Handle fd, const char* original) {
  struct stat old;
  if (stat(original, &old) != 0) {
    return false;
  }
  // The owner first: changing it clears the set-user-ID and set-group-ID
  // bits, which the mode then puts back. Only root may give the file away;
  // anyone may give it a group they belong to. Where neither is allowed,
  // the file stays the running user's: a refusal, not a fault.
  bool owner_kept = true;
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    owner_kept = false;
    const bool refused = errno == EPERM && geteuid() != 0;
    if (!refused || (fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 &&
                     errno != EPERM)) {
      return SameAsTheOldFile(fd, old, true);
    }
  }
  if (fchmod(fd, old.st_mode & 07777) != 0) {
    return SameAsTheOldFile(fd, old, owner_kept);
  }
  return true;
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

bool RenameNew(const char* from, const char* to) {
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return false;
  }
  // A file system without that rename: a hard link is made only where
  // nothing has the name, and the temporary name then goes.
  if (link(from, to) == 0) {
    (void)unlink(from);
    return true;
  }
  if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    return false;
  }
  // Nor hard links, as FAT: the last look and the rename are as close as
  // such a file system lets them be.
  struct stat status;
  return lstat(to, &status) != 0 && errno == ENOENT &&
         std::rename(from, to) == 0;
}

bool SyncDirectory(const char* directory) {
  const int fd = open(directory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  // EINVAL: a file system that cannot sync a directory at all, which the
  // program can make no more durable.
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  close(fd);
  return synced;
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
  // Held while the handlers go in, so that a signal ignored when the run
  // began, as nohup leaves a hang-up, stays ignored: its handler is taken
  // out again before it could run.
  HoldInterrupts();
  ForEachInterrupt([&action](int signal_number) {
    struct sigaction before {};
    if (sigaction(signal_number, &action, &before) == 0 &&
        before.sa_handler == SIG_IGN) {
      sigaction(signal_number, &before, nullptr);
    }
  });
  ReleaseInterrupts();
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
