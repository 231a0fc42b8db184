// The platform layer in a browser (and under node), over the file system
// that Emscripten's runtime holds in memory for one run: the page puts the
// input there, takes the new file out and hands the standard streams to its
// own script. Only that script shares the file system, and a page has no
// signals, so the new file needs no guard against other users or an
// interruption. Only the web build compiles it, in C++20.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/names.h"
#include "platform/platform.h"

namespace pfx {

namespace {

PendingOutput g_output = {kNoHandle, "", "", ""};
const char* g_name = nullptr;  // the output's name
bool g_replaces = false;       // a file stands at it

// Removes the temporary file, if any, keeping in `left` a name it cannot.
void RemovePending() {
  char* temporary = g_output.temporary;
  if (temporary[0] != '\0' && unlink(temporary) != 0 && errno != ENOENT) {
    std::strcpy(g_output.left, temporary);
  }
  temporary[0] = '\0';
}

}  // namespace

void PrepareRun() {
  // The end of the run, by any path, removes the unfinished output.
  std::atexit(RemovePending);
}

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

Handle OpenInput(const char* name) {
  // The page gives the input its name, whatever the Sysop's disk calls it.
  const int fd = open(name, O_RDONLY);
  struct stat status;
  if (fd >= 0 && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
    close(fd);
    return kNoHandle;
  }
  return fd < 0 ? kNoHandle : fd;
}

bool CloseInput(Handle handle) {
  return close(handle) == 0;
}

bool OutputExists(const char* name) {
  struct stat status;
  return lstat(name, &status) == 0 || errno != ENOENT;
}

Handle CreateOutput(const char* name, bool replace) {
  struct stat status;
  g_name = name;
  g_replaces = lstat(name, &status) == 0;
  if ((!g_replaces && errno != ENOENT) ||
      (g_replaces && (!replace || !S_ISREG(status.st_mode)))) {
    return kNoHandle;
  }
  return CreateTemporary(g_output, name, [](const char* temporary) {
    const int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL, 0600);
    return fd >= 0 ? fd : errno == EEXIST ? kNameTaken : kNoHandle;
  });
}

CommitResult CommitOutput(Handle handle) {
  const bool closed = close(handle) == 0;
  g_output.handle = kNoHandle;
  struct stat status;
  // Only a file that was asked about is replaced.
  const bool clear =
      g_replaces || (lstat(g_name, &status) != 0 && errno == ENOENT);
  if (!closed || !clear || std::rename(g_output.temporary, g_name) != 0) {
    RemovePending();
    return ResultOf(kCommitFailed, g_output);
  }
  g_output.temporary[0] = '\0';
  return ResultOf(kCommitDone, g_output);
}

CommitResult DiscardOutput(Handle handle) {
  close(handle);
  g_output.handle = kNoHandle;
  RemovePending();
  return ResultOf(kCommitFailed, g_output);
}

DateTime LocalTimeNow() {
  // The runtime reads the clock and the time zone through the browser's Date.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

void ExitProcess(int status) {
  // The exit handler removes any unfinished output; the runtime then tells
  // the page the status.
  std::exit(status);
}

}  // namespace pfx
