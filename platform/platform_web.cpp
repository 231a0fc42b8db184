// The platform's primitives in a browser (and under node), over the file
// system that Emscripten's runtime holds in memory for one run: the page
// puts the input there, takes the new file out and hands the standard
// streams to its own script. A page has no signals, nobody else shares
// that file system, and it keeps no owners, links or attributes worth
// carrying; every name is in the current directory. Only the web build
// compiles it, in C++20.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/platform.h"

namespace pfx {

namespace {

void NoCleanup() {}
void (*g_cleanup)() = NoCleanup;

// The look of a stat call's `result` and `status`.
Look LookOf(int result, const struct stat& status) {
  if (result != 0) {
    return {errno == ENOENT ? kNothing : kUnseen, false, 0, 0};
  }
  return {S_ISREG(status.st_mode) ? kRegularFile : kOtherFile, true,
          status.st_dev, status.st_ino};
}

}  // namespace

void PrepareRun(void (*cleanup)()) {
  g_cleanup = cleanup;
}

void HoldInterrupts() {}

void ReleaseInterrupts() {}

bool WriteAll(Handle handle, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = write(handle, bytes, count);
    if (written <= 0) {
      return false;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

long ReadSome(Handle handle, char* bytes, std::size_t count) {
  return static_cast<long>(read(handle, bytes, count));
}

Block InputBlock() {
  static char block[256 * 1024];
  return {block, sizeof block};
}

bool ListNames(bool (*consider)(void* context, const char* name),
               void* context) {
  DIR* directory = opendir(".");
  if (directory == nullptr) {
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
  const int fd = open(name, O_RDONLY);
  struct stat status;
  if (fd >= 0 && (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode))) {
    close(fd);
    return kNoHandle;
  }
  return fd < 0 ? kNoHandle : fd;
}

Handle HoldDirectory() {
  return kCurrentDirectory;
}

Look LookAt(Handle /*directory*/, const char* leaf) {
  struct stat status;
  const int result = lstat(leaf, &status);
  return LookOf(result, status);
}

bool FollowLink(Handle& /*directory*/, char* /*leaf*/, const Look& /*link*/) {
  return false;
}

bool HoldFile(Handle /*directory*/, const char* /*leaf*/, const Look& /*look*/,
              Handle& held) {
  held = kNoHandle;
  return true;
}

Handle CreateNewFile(Handle /*directory*/, const char* leaf, Look& made) {
  const int fd = open(leaf, O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) {
    return errno == EEXIST ? kNameTaken : kNoHandle;
  }
  struct stat status;
  const int result = fstat(fd, &status);
  made = LookOf(result, status);
  return fd;
}

bool CarryAttributes(Handle /*directory*/, Handle /*held*/, const Look& /*old*/,
                     Handle /*handle*/) {
  return true;
}

// Memory needs no flush.
bool CloseFile(Handle handle, bool /*flush*/) {
  return close(handle) == 0;
}

Step Rename(Handle /*directory*/, const char* from, const char* to,
            RenameWay way) {
  struct stat status;
  if (way == kExchange || way == kSecondName) {
    return kStepUnsupported;
  }
  // Nothing else makes names here between the look and the rename.
  if (way == kNew && lstat(to, &status) == 0) {
    return kStepFailed;
  }
  if (std::rename(from, to) == 0) {
    return kStepDone;
  }
  return errno == ENOENT ? kStepNoName : kStepFailed;
}

Step RemoveName(Handle /*directory*/, const char* leaf) {
  return unlink(leaf) == 0 || errno == ENOENT ? kStepDone : kStepFailed;
}

// Every step is in memory, where it stays, when it returns.
Step SyncDirectory(Handle /*directory*/) {
  return kStepUnsupported;
}

DateTime LocalTimeNow() {
  // The runtime reads the clock and the time zone through the browser's
  // Date.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

void ExitProcess(int status) {
  // The runtime then tells the page the status.
  g_cleanup();
  std::exit(status);
}

}  // namespace pfx
