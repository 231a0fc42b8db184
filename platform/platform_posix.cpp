// The primitives that Linux and the browser's runtime take alike from
// POSIX, every step on the output at its directory's handle; each of
// them adds a file of its own (platform_linux.cpp, platform_web.cpp).
// Only the hosted builds compile it, in C++20.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/platform.h"

namespace pfx {

namespace {

// The directory's descriptor; the browser's runtime holds none and names
// every file in the current directory.
int At(Handle directory) {
  return directory == kCurrentDirectory ? AT_FDCWD : directory;
}

Look LookOf(const struct stat& status) {
  const FileKind kind = S_ISREG(status.st_mode)   ? kRegularFile
                        : S_ISLNK(status.st_mode) ? kLink
                                                  : kOtherFile;
  return {kind, true, status.st_dev, status.st_ino};
}

}  // namespace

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

bool ListNames(bool (*consider)(void* context, const char* name),
               void* context) {
  const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* directory = fd < 0 ? nullptr : fdopendir(fd);
  if (directory == nullptr) {
    close(fd);
    return false;
  }
  const dirent* entry;
  do {
    errno = 0;
    entry = readdir(directory);
  } while (entry != nullptr && consider(context, entry->d_name));
  const bool listed = entry != nullptr || errno == 0;
  closedir(directory);
  return listed;
}

Handle OpenInput(const char* name) {
  const int fd = open(name, O_RDONLY | O_CLOEXEC);
  // A directory opens here, as it does not on DOS and Windows.
  struct stat status;
  if (fd >= 0 && (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode))) {
    close(fd);
    return kNoHandle;
  }
  return fd < 0 ? kNoHandle : fd;
}

Look LookAt(Handle directory, const char* leaf) {
  struct stat status;
  if (fstatat(At(directory), leaf, &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return {errno == ENOENT ? kNothing : kUnseen, false, 0, 0};
  }
  Look look = LookOf(status);
  // Decided by the effective user, as an open for writing would be.
  look.writable = look.kind != kRegularFile ||
                  faccessat(At(directory), leaf, W_OK, AT_EACCESS) == 0;
  return look;
}

Handle CreateNewFile(Handle directory, const char* leaf, Look& made) {
  // O_EXCL also refuses a symbolic link of that name. Held, so that the
  // file is never made without being looked at.
  HoldInterrupts();
  const int fd = openat(At(directory), leaf,
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  const int error = errno;
  struct stat status;
  if (fd >= 0) {
    made = fstat(fd, &status) == 0 ? LookOf(status) : Look{kUnseen, 0, 0, 0};
  }
  ReleaseInterrupts();
  return fd >= 0 ? fd : error == EEXIST ? kNameTaken : kNoHandle;
}

bool CloseFile(Handle handle, bool flush) {
  const bool flushed = !flush || fsync(handle) == 0;
  return close(handle) == 0 && flushed;
}

Step RemoveName(Handle directory, const char* leaf) {
  return unlinkat(At(directory), leaf, 0) == 0 || errno == ENOENT ? kStepDone
                                                                  : kStepFailed;
}

DateTime LocalTimeNow() {
  // In a browser, the runtime reads the clock and the time zone through
  // the page's Date.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace pfx
