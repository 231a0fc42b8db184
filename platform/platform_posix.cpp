// The platform layer on Linux; only the hosted builds compile it, in C++20.
// Every step on the output goes through one handle on its directory, and
// only the file asked about, held open from the question on, is replaced.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/names.h"
#include "platform/platform.h"

namespace pfx {

namespace {

// Every signal that ends a process, faults too, as others may send them,
// and the real-time ones; not SIGPIPE and SIGXFSZ, where a write fails.
const int kInterrupts[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1,   SIGUSR2, SIGALRM,
    SIGPOLL, SIGPROF, SIGXCPU, SIGSYS,  SIGVTALRM, SIGPWR,  SIGSTKFLT,
    SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGTRAP,
};

// The size of the largest list of extended attributes, and of a value.
const std::size_t kAttributeRoom = 65536;

// The output and the file it replaces, where a signal handler reads them.
struct Output {
  PendingOutput pending = {kNoHandle, "", "", ""};
  int directory = -1;         // holds the file replaced
  char leaf[NAME_MAX + 1]{};  // the file's name in `directory`
  bool looked = false;        // LookAtOutput has run
  bool exists = true;         // something may stand at the output's name
  bool usable = false;        // nothing stands at `leaf`, or `old` does
  int old = -1;               // the regular file asked about, held open
  struct stat old_status {};  // its one look: owner, group, mode
};

Output g_output;
int g_here = -1;        // the current directory, opened once
sigset_t g_interrupts;  // every signal that interrupts a run
sigset_t g_previous_mask;
int g_hold_depth = 0;

char g_old_names[kAttributeRoom];
char g_new_names[kAttributeRoom];
char g_old_value[kAttributeRoom];
char g_new_value[kAttributeRoom];

// Holds interruptions off until the matching release, so that the cleanup
// never sees a half-made state; one never released holds for good.
void HoldInterrupts() {
  if (g_hold_depth++ == 0) {
    sigprocmask(SIG_BLOCK, &g_interrupts, &g_previous_mask);
  }
}

void ReleaseInterrupts() {
  if (--g_hold_depth == 0) {
    sigprocmask(SIG_SETMASK, &g_previous_mask, nullptr);
  }
}

// Removes the temporary file, if any, keeping in `left` a name it cannot.
// Held, so that an interruption never removes it again as another run's.
void RemovePending() {
  HoldInterrupts();
  char* temporary = g_output.pending.temporary;
  if (temporary[0] != '\0' && unlinkat(g_output.directory, temporary, 0) != 0 &&
      errno != ENOENT) {
    std::strcpy(g_output.pending.left, temporary);
  }
  temporary[0] = '\0';
  ReleaseInterrupts();
}

// Runs with every signal blocked, so once: removes the temporary file and
// ends the process by the signal it took, for its parent to see.
extern "C" void CleanUpAndRaise(int signal_number) {
  if (g_output.pending.temporary[0] != '\0') {
    unlinkat(g_output.directory, g_output.pending.temporary, 0);
  }
  signal(signal_number, SIG_DFL);
  sigset_t all_but_this;
  sigfillset(&all_but_this);
  sigdelset(&all_but_this, signal_number);
  sigprocmask(SIG_SETMASK, &all_but_this, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

void CatchInterrupts() {
  sigemptyset(&g_interrupts);
  for (const int signal_number : kInterrupts) {
    sigaddset(&g_interrupts, signal_number);
  }
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX;
       ++signal_number) {
    sigaddset(&g_interrupts, signal_number);
  }
  struct sigaction action {};
  action.sa_handler = CleanUpAndRaise;
  sigfillset(&action.sa_mask);
  // Held, so that a signal ignored at the start, as nohup leaves a hang-up,
  // stays ignored: its handler goes out again before it could run.
  HoldInterrupts();
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    struct sigaction before {};
    if (sigismember(&g_interrupts, signal_number) == 1 &&
        sigaction(signal_number, &action, &before) == 0 &&
        before.sa_handler == SIG_IGN) {
      sigaction(signal_number, &before, nullptr);
    }
  }
  ReleaseInterrupts();
}

// Opens the directory `path` under `at`: for reading, so that it can be
// synced, or where the user may not read it, for lookups alone.
int OpenDirectory(int at, const char* path) {
  const int fd = openat(at, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 || errno != EACCES) {
    return fd;
  }
  return openat(at, path, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Starts `search` for `name` and lists the current directory into it;
// false when it could not be listed to its end.
bool FindName(NameSearch& search, const char* name) {
  StartNameSearch(search, name);
  const int fd = openat(g_here, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* directory = fd < 0 ? nullptr : fdopendir(fd);
  if (directory == nullptr) {
    close(fd);
    return false;
  }
  const dirent* entry;
  do {
    errno = 0;
    entry = readdir(directory);
  } while (entry != nullptr && ConsiderName(search, entry->d_name));
  const bool listed = entry != nullptr || errno == 0;
  closedir(directory);
  return listed;
}

// The kernel's rule for protected links, which it never applies to links
// that the program follows itself: in a sticky directory that others may
// write, only a link of the user's own or of the directory's owner.
bool MayFollowLink(const struct stat& link) {
  struct stat directory;
  if (fstat(g_output.directory, &directory) != 0) {
    return false;
  }
  const bool open_to_all =
      (directory.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !open_to_all || link.st_uid == geteuid() ||
         link.st_uid == directory.st_uid;
}

// Moves the output's directory and leaf to what the link at them names,
// relative to the link's directory; the kernel follows its directory part.
bool FollowLink() {
  char target[4096];
  const ssize_t length =
      readlinkat(g_output.directory, g_output.leaf, target, sizeof target);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof target) {
    return false;
  }
  target[length] = '\0';
  char* slash = std::strrchr(target, '/');
  const char* leaf = slash == nullptr ? target : slash + 1;
  if (*leaf == '\0' || std::strlen(leaf) > NAME_MAX) {
    return false;
  }
  if (slash != nullptr) {
    *slash = '\0';
    const int next =
        OpenDirectory(g_output.directory, slash == target ? "/" : target);
    if (next < 0) {
      return false;
    }
    close(g_output.directory);
    g_output.directory = next;
  }
  std::memmove(g_output.leaf, leaf, std::strlen(leaf) + 1);
  return true;
}

// True when the look `now` is of the file asked about.
bool IsTheOldFile(const struct stat& now) {
  return now.st_dev == g_output.old_status.st_dev &&
         now.st_ino == g_output.old_status.st_ino && S_ISREG(now.st_mode);
}

// Opens the regular file of the look `status`: the file asked about.
bool HoldOldFile(const struct stat& status) {
  g_output.old =
      openat(g_output.directory, g_output.leaf,
             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  return g_output.old >= 0 && fstat(g_output.old, &g_output.old_status) == 0 &&
         IsTheOldFile(status);
}

// Finds once what stands at `name`, following links to nothing or a file,
// and holds its directory, name there and file. Anything else, or a failed
// look, leaves the output unusable: what it hides is never replaced.
void LookAtOutput(const char* name) {
  if (g_output.looked) {
    return;
  }
  g_output.looked = true;
  NameSearch search;
  const bool listed = FindName(search, name);
  std::strcpy(g_output.leaf, FoundName(search));
  g_output.directory = OpenDirectory(g_here, ".");
  for (int depth = 0; depth < 40 && g_output.directory >= 0; ++depth) {
    struct stat status;
    if (fstatat(g_output.directory, g_output.leaf, &status,
                AT_SYMLINK_NOFOLLOW) != 0) {
      // Unlisted, a case variant of the name may be there unseen.
      g_output.exists = errno != ENOENT || depth > 0 || !listed;
      g_output.usable = errno == ENOENT && listed;
      return;
    }
    if (S_ISREG(status.st_mode)) {
      g_output.usable = listed && HoldOldFile(status);
      return;
    }
    if (!S_ISLNK(status.st_mode) || !MayFollowLink(status) || !FollowLink()) {
      return;
    }
  }
}

// After setting the owner or mode failed: true when the new file has the
// old one's permission bits, and owner and group when `owner_too`, as on a
// file system that gives every file the same (FAT, a share).
bool SameAsTheOldFile(int fd, bool owner_too) {
  const struct stat& old = g_output.old_status;
  struct stat now;
  if (fstat(fd, &now) != 0 || (now.st_mode & 07777) != (old.st_mode & 07777)) {
    return false;
  }
  return !owner_too || (now.st_uid == old.st_uid && now.st_gid == old.st_gid);
}

// Lists `fd`'s extended attributes' names into `names`: their length, 0
// on a file system that keeps none, -1 when they cannot be read.
long ListAttributes(int fd, char* names) {
  const ssize_t length = flistxattr(fd, names, kAttributeRoom);
  if (length >= 0) {
    return length;
  }
  return errno == ENOTSUP ? 0 : -1;
}

// Makes the new file's extended attributes, its ACL among them, exactly
// the old file's: none that the directory's default ACL gave it stays.
bool CopyAttributes(int fd) {
  const long old_length = ListAttributes(g_output.old, g_old_names);
  const long new_length = ListAttributes(fd, g_new_names);
  if (old_length < 0 || new_length < 0) {
    return false;
  }
  for (const char* name = g_new_names; name < g_new_names + new_length;
       name += std::strlen(name) + 1) {
    if (fgetxattr(g_output.old, name, nullptr, 0) < 0 &&
        (errno != ENODATA || fremovexattr(fd, name) != 0)) {
      return false;
    }
  }
  for (const char* name = g_old_names; name < g_old_names + old_length;
       name += std::strlen(name) + 1) {
    const ssize_t size =
        fgetxattr(g_output.old, name, g_old_value, kAttributeRoom);
    if (size < 0) {
      return false;
    }
    // One it has already, as a label every file gets, needs no setting.
    const ssize_t had = fgetxattr(fd, name, g_new_value, kAttributeRoom);
    if ((had != size || std::memcmp(g_old_value, g_new_value,
                                    static_cast<size_t>(size)) != 0) &&
        fsetxattr(fd, name, g_old_value, static_cast<size_t>(size), 0) != 0) {
      return false;
    }
  }
  return true;
}

// Gives the new file the old one's owner and group (as far as the user
// may), then its extended attributes, and only then its mode, so that it
// never allows more than either; else the mode of any new file.
bool GiveTheOldFilesLook(int fd) {
  if (g_output.old < 0) {
    const mode_t mask = umask(0);
    umask(mask);
    // A file system that keeps no modes, as FAT, refuses the call.
    return fchmod(fd, 0666 & ~mask) == 0 || errno == EPERM || errno == ENOSYS ||
           errno == ENOTSUP;
  }
  const struct stat& old = g_output.old_status;
  bool owner_kept = true;
  if (fchown(fd, old.st_uid, old.st_gid) != 0) {
    owner_kept = false;
    const bool refused = errno == EPERM && geteuid() != 0;
    if (!refused || (fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 &&
                     errno != EPERM)) {
      return SameAsTheOldFile(fd, true);
    }
  }
  if (!CopyAttributes(fd)) {
    return false;
  }
  // The mode puts back the set-ID bits that changing the owner cleared.
  return fchmod(fd, old.st_mode & 07777) == 0 ||
         SameAsTheOldFile(fd, owner_kept);
}

// Puts the new file where nothing stands, never over one that appeared:
// by a rename that will not replace, a hard link, or on FAT a last look.
bool RenameNew() {
  const int directory = g_output.directory;
  const char* temporary = g_output.pending.temporary;
  if (renameat2(directory, temporary, directory, g_output.leaf,
                RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return false;
  }
  if (linkat(directory, temporary, directory, g_output.leaf, 0) == 0) {
    RemovePending();
    return true;
  }
  if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS) {
    return false;
  }
  struct stat status;
  return fstatat(directory, g_output.leaf, &status, AT_SYMLINK_NOFOLLOW) != 0 &&
         errno == ENOENT &&
         renameat(directory, temporary, directory, g_output.leaf) == 0;
}

// Puts the new file in the place of the file asked about alone: what an
// exchange took out must be that file, or they go back; without exchanges
// a last look must find it. False on failure.
bool PutInPlace() {
  const int directory = g_output.directory;
  const char* temporary = g_output.pending.temporary;
  if (g_output.old >= 0) {
    struct stat status;
    if (renameat2(directory, temporary, directory, g_output.leaf,
                  RENAME_EXCHANGE) == 0) {
      if (fstatat(directory, temporary, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
          !IsTheOldFile(status)) {
        renameat2(directory, temporary, directory, g_output.leaf,
                  RENAME_EXCHANGE);
        return false;
      }
      // The temporary name now holds the old file.
      RemovePending();
      return true;
    }
    if (errno == EINVAL || errno == ENOSYS) {
      if (fstatat(directory, g_output.leaf, &status, AT_SYMLINK_NOFOLLOW) ==
          0) {
        return IsTheOldFile(status) &&
               renameat(directory, temporary, directory, g_output.leaf) == 0;
      }
    }
    if (errno != ENOENT) {
      return false;
    }
  }
  return RenameNew();
}

}  // namespace

void PrepareRun() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // Opened the other way, so that reads and writes on it still fail
      // while the descriptor stays taken.
      const int placeholder =
          open("/dev/null", fd == kStandardInput ? O_WRONLY : O_RDONLY);
      if (placeholder >= 0 && placeholder != fd) {
        close(placeholder);
      }
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  g_here = OpenDirectory(AT_FDCWD, ".");
  // The end of the run, by any path, removes the unfinished output.
  std::atexit(RemovePending);
  CatchInterrupts();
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

Block InputBlock() {
  static char block[256 * 1024];
  return {block, sizeof block};
}

Handle OpenInput(const char* name) {
  // A directory that cannot be listed leaves the exact name to try.
  NameSearch search;
  FindName(search, name);
  const int fd = openat(g_here, FoundName(search), O_RDONLY | O_CLOEXEC);
  // A directory opens here, as it does not on DOS and Windows.
  struct stat status;
  if (fd >= 0 && (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode))) {
    close(fd);
    return kNoHandle;
  }
  return fd < 0 ? kNoHandle : fd;
}

bool CloseInput(Handle handle) {
  return close(handle) == 0;
}

bool OutputExists(const char* name) {
  LookAtOutput(name);
  return g_output.exists;
}

Handle CreateOutput(const char* name, bool replace) {
  LookAtOutput(name);
  // Decided by the effective user, as an open for writing would be.
  if (!g_output.usable || (g_output.old >= 0 && !replace) ||
      (g_output.old >= 0 &&
       faccessat(g_output.directory, g_output.leaf, W_OK, AT_EACCESS) != 0)) {
    return kNoHandle;
  }
  // Held, so that the file is never made without being recorded for the
  // cleanup. O_EXCL also refuses a symbolic link of that name.
  HoldInterrupts();
  const Handle handle =
      CreateTemporary(g_output.pending, name, [](const char* temporary) {
        const int fd = openat(g_output.directory, temporary,
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        return fd >= 0 ? fd : errno == EEXIST ? kNameTaken : kNoHandle;
      });
  ReleaseInterrupts();
  return handle;
}

CommitResult CommitOutput(Handle handle) {
  bool ok = GiveTheOldFilesLook(handle) && fsync(handle) == 0;
  ok = close(handle) == 0 && ok;
  g_output.pending.handle = kNoHandle;
  // From the exchange on, the run is finished whatever comes: an
  // interruption would report a failure that did not happen.
  HoldInterrupts();
  if (!ok || !PutInPlace()) {
    RemovePending();
    return ResultOf(kCommitFailed, g_output.pending);
  }
  g_output.pending.temporary[0] = '\0';
  // EINVAL: a file system that cannot sync a directory at all.
  const bool durable = fsync(g_output.directory) == 0 || errno == EINVAL;
  return ResultOf(durable ? kCommitDone : kCommitUndurable, g_output.pending);
}

CommitResult DiscardOutput(Handle handle) {
  close(handle);
  g_output.pending.handle = kNoHandle;
  RemovePending();
  return ResultOf(kCommitFailed, g_output.pending);
}

DateTime LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

void ExitProcess(int status) {
  // The exit handler removes any unfinished output.
  std::exit(status);
}

}  // namespace pfx
