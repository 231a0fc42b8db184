// The platform's primitives in a browser (and under node) that POSIX
// leaves to each system, beside platform_posix.cpp, over the file system
// that Emscripten's runtime holds in memory for one run: the page puts the
// input there, takes the new file out and hands the standard streams to
// its own script. A page has no signals, nobody else shares that file
// system, and it keeps no owners, links or attributes worth carrying.
// Only the web build compiles it, in C++20.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"

namespace pfx {

namespace {

void NoCleanup() {}
void (*g_cleanup)() = NoCleanup;

}  // namespace

void PrepareRun(void (*cleanup)()) {
  g_cleanup = cleanup;
}

void HoldInterrupts() {}

void ReleaseInterrupts() {}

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

void ExitProcess(int status) {
  // The runtime then tells the page the status.
  g_cleanup();
  std::exit(status);
}

}  // namespace pfx
