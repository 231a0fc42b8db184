// The platform's primitives on Linux that POSIX lacks (renameat2, O_PATH,
// extended attributes, every signal), beside platform_posix.cpp; only the
// hosted builds compile it, in C++20.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
const char kAccessAcl[] = "system.posix_acl_access";

void NoCleanup() {}
void (*g_cleanup)() = NoCleanup;
sigset_t g_interrupts;  // every signal that interrupts a run
sigset_t g_previous_mask;
int g_hold_depth = 0;

char g_old_names[kAttributeRoom];
char g_new_names[kAttributeRoom];
char g_old_value[kAttributeRoom];
char g_new_value[kAttributeRoom];

// Runs with every signal blocked, so once: cleans up and ends the process
// by the signal it took, for its parent to see.
extern "C" void CleanUpAndRaise(int signal_number) {
  g_cleanup();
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

// The kernel's rule for protected links, which it never applies to links
// that the program follows itself: in a sticky directory that others may
// write, only a link of the user's own or of the directory's owner.
bool MayFollowLink(int directory, uid_t link_owner) {
  struct stat status;
  if (fstat(directory, &status) != 0) {
    return false;
  }
  const bool open_to_all =
      (status.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !open_to_all || link_owner == geteuid() || link_owner == status.st_uid;
}

// When setting the owner or mode failed: true when the new file has the
// old one's permission bits, and owner and group when `owner_too`, as on a
// file system that gives every file the same (FAT, a share).
bool SameAsTheOldFile(int fd, const struct stat& old, bool owner_too) {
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
bool CopyAttributes(int old, int fd) {
  const long old_length = ListAttributes(old, g_old_names);
  const long new_length = ListAttributes(fd, g_new_names);
  if (old_length < 0 || new_length < 0) {
    return false;
  }
  for (const char* name = g_new_names; name < g_new_names + new_length;
       name += std::strlen(name) + 1) {
    if (fgetxattr(old, name, nullptr, 0) < 0 &&
        (errno != ENODATA || fremovexattr(fd, name) != 0)) {
      return false;
    }
  }
  for (const char* name = g_old_names; name < g_old_names + old_length;
       name += std::strlen(name) + 1) {
    const ssize_t size = fgetxattr(old, name, g_old_value, kAttributeRoom);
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

// Gives a file made where none stood what an open with mode 0666 would:
// the directory's default ACL with the owner, the group class and the
// others cut to read and write, or else 0666 less the umask.
bool GiveNewFilesMode(int directory, int fd) {
  const ssize_t size = fgetxattr(directory, "system.posix_acl_default",
                                 g_old_value, kAttributeRoom);
  if (size > 4) {
    // A header of 4 bytes, then entries of a tag, permissions and an id;
    // the mask, where there is one, stands for the group class.
    // Every tag is below 256: its first byte tells it.
    char* const end = g_old_value + size;
    bool masked = false;
    for (char* entry = g_old_value + 4; entry + 8 <= end; entry += 8) {
      masked = masked || entry[0] == 0x10;
    }
    for (char* entry = g_old_value + 4; entry + 8 <= end; entry += 8) {
      const char tag = entry[0];
      if (tag == 0x01 || tag == 0x10 || tag == 0x20 ||
          (tag == 0x04 && !masked)) {
        entry[2] = static_cast<char>(entry[2] & 6);
      }
    }
    return fsetxattr(fd, kAccessAcl, g_old_value, static_cast<size_t>(size),
                     0) == 0;
  }
  const mode_t mask = umask(0);
  umask(mask);
  // A file system that keeps no modes, as FAT, refuses the call.
  return fchmod(fd, 0666 & ~mask) == 0 || errno == EPERM || errno == ENOSYS ||
         errno == ENOTSUP;
}

}  // namespace

void PrepareRun(void (*cleanup)()) {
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
  g_cleanup = cleanup;
  CatchInterrupts();
}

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

Handle HoldDirectory() {
  const int fd = OpenDirectory(AT_FDCWD, ".");
  return fd < 0 ? kNoHandle : fd;
}

bool FollowLink(Handle& directory, char* leaf, const Look& /*link*/) {
  struct stat link;
  char target[4096];
  if (fstatat(directory, leaf, &link, AT_SYMLINK_NOFOLLOW) != 0 ||
      !MayFollowLink(directory, link.st_uid)) {
    return false;
  }
  const ssize_t length = readlinkat(directory, leaf, target, sizeof target);
  if (length < 0 || static_cast<std::size_t>(length) >= sizeof target) {
    return false;
  }
  target[length] = '\0';
  // The kernel follows the directory part, as it follows any path.
  char* slash = std::strrchr(target, '/');
  const char* name = slash == nullptr ? target : slash + 1;
  if (*name == '\0' || std::strlen(name) >= kLeafRoom) {
    return false;
  }
  if (slash != nullptr) {
    *slash = '\0';
    const int next = OpenDirectory(directory, slash == target ? "/" : target);
    if (next < 0) {
      return false;
    }
    close(directory);
    directory = next;
  }
  std::memmove(leaf, name, std::strlen(name) + 1);
  return true;
}

bool HoldFile(Handle directory, const char* leaf, const Look& look,
              Handle& held) {
  held = openat(directory, leaf,
                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (held < 0) {
    held = kNoHandle;
    return false;
  }
  struct stat open;
  return fstat(held, &open) == 0 && S_ISREG(open.st_mode) &&
         open.st_dev == look.device && open.st_ino == look.inode;
}

bool CarryAttributes(Handle directory, Handle held, const Look& /*old*/,
                     Handle handle) {
  struct stat old;
  if (held == kNoHandle) {
    return GiveNewFilesMode(directory, handle);
  }
  if (fstat(held, &old) != 0) {
    return false;
  }
  bool owner_kept = true;
  if (fchown(handle, old.st_uid, old.st_gid) != 0) {
    owner_kept = false;
    const bool refused = errno == EPERM && geteuid() != 0;
    if (!refused || (fchown(handle, static_cast<uid_t>(-1), old.st_gid) != 0 &&
                     errno != EPERM)) {
      return SameAsTheOldFile(handle, old, true);
    }
    // Not root: the file is the user's, with the old group where the user
    // is in it. A group that cannot be given must gain no one: the old
    // group's bits must be the others', and no set-group-ID bit for it.
    struct stat now;
    if (fstat(handle, &now) != 0 ||
        (now.st_gid != old.st_gid &&
         ((old.st_mode >> 3 & 7) != (old.st_mode & 7) ||
          (old.st_mode & S_ISGID) != 0))) {
      return false;
    }
  }
  // The mode puts back the set-ID bits that changing the owner cleared.
  return CopyAttributes(held, handle) &&
         (fchmod(handle, old.st_mode & 07777) == 0 ||
          SameAsTheOldFile(handle, old, owner_kept));
}

Step Rename(Handle directory, const char* from, const char* to, RenameWay way) {
  const int at = directory;
  int result;
  switch (way) {
    case kExchange:
      result = renameat2(at, from, at, to, RENAME_EXCHANGE);
      break;
    case kNew:
      result = renameat2(at, from, at, to, RENAME_NOREPLACE);
      break;
    case kSecondName:
      result = linkat(at, from, at, to, 0);
      if (result != 0 && (errno == EPERM || errno == ENOTSUP)) {
        return kStepUnsupported;
      }
      break;
    default:
      result = renameat(at, from, at, to);
      break;
  }
  if (result == 0) {
    return kStepDone;
  }
  return errno == EINVAL || errno == ENOSYS ? kStepUnsupported
         : errno == ENOENT                  ? kStepNoName
                                            : kStepFailed;
}

Step SyncDirectory(Handle directory) {
  if (fsync(directory) == 0) {
    return kStepDone;
  }
  // EBADF: held for lookups alone, as a directory the user may not read;
  // EINVAL: a file system that cannot sync a directory.
  return errno == EBADF || errno == EINVAL ? kStepUnsupported : kStepFailed;
}

void ExitProcess(int status) {
  g_cleanup();
  std::exit(status);
}

}  // namespace pfx
