// Preloaded into the program by the black-box tests, to act inside a run
// at a chosen moment, as a Sysop's Ctrl-C or another user could:
//   - PFXSHIFT_TEST_HELD: the first fsync, the one of the new output file,
//     makes that marker file and waits there to be interrupted, so that a
//     signal arrives while the temporary file exists;
//   - PFXSHIFT_TEST_APPEAR: the first fsync moves the file that it names to
//     CALLSCRN.CFG, as another program could while the run writes;
//   - PFXSHIFT_TEST_AT and PFXSHIFT_TEST_DO: the first call of the function
//     named (fsync, fchown, renameat2, or unlink for unlink and unlinkat)
//     runs the shell command first, with $PPID the program, and the first
//     return of renameat2 when it is "renameat2 done"; PFXSHIFT_TEST_CALLS
//     names a file that gets a line at every call of it.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// At a call of `function`: counts it, and runs the action at the first.
void AtCall(const char* function) {
  static bool acted = false;
  const char* at = std::getenv("PFXSHIFT_TEST_AT");
  if (at == nullptr || std::strcmp(at, function) != 0) {
    return;
  }
  if (const char* calls = std::getenv("PFXSHIFT_TEST_CALLS")) {
    const int log = open(calls, O_CREAT | O_WRONLY | O_APPEND, 0600);
    if (log >= 0) {
      (void)write(log, "call\n", 5);
      close(log);
    }
  }
  const char* action = std::getenv("PFXSHIFT_TEST_DO");
  if (action != nullptr && !acted) {
    acted = true;
    // The action's programs are the host's, whatever the program's
    // processor: they must not get this library too.
    unsetenv("LD_PRELOAD");
    if (std::system(action) != 0) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int fsync(int fd) {
  AtCall("fsync");
  static bool appeared = false;
  if (const char* appearing = std::getenv("PFXSHIFT_TEST_APPEAR");
      appearing != nullptr && !appeared) {
    appeared = true;
    if (std::rename(appearing, "CALLSCRN.CFG") != 0) {
      std::abort();
    }
  }
  if (const char* marker = std::getenv("PFXSHIFT_TEST_HELD")) {
    const int made = open(marker, O_CREAT | O_WRONLY, 0600);
    if (made >= 0) {
      close(made);
    }
    for (;;) {
      pause();
    }
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

// The C library's own, for the calls that go on after the hook.
template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

extern "C" int fchown(int fd, uid_t owner, gid_t group) {
  AtCall("fchown");
  return Next<int (*)(int, uid_t, gid_t)>("fchown")(fd, owner, group);
}

extern "C" int unlink(const char* path) {
  AtCall("unlink");
  return Next<int (*)(const char*)>("unlink")(path);
}

extern "C" int unlinkat(int directory, const char* path, int flags) {
  AtCall("unlink");
  return Next<int (*)(int, const char*, int)>("unlinkat")(directory, path,
                                                          flags);
}

extern "C" int renameat2(int from_directory, const char* from, int to_directory,
                         const char* to, unsigned flags) {
  AtCall("renameat2");
  const int result =
      Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2")(
          from_directory, from, to_directory, to, flags);
  const int error = errno;
  AtCall("renameat2 done");
  errno = error;
  return result;
}
