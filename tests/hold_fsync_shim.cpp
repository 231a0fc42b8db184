// Preloaded into the program by the interrupt tests: its first fsync, the
// one of the new output file, makes a marker file and waits there to be
// interrupted, so that a signal arrives while the temporary file exists.
// For the tests of a file that appears during the run, it instead moves
// the file that PFXSHIFT_TEST_APPEAR names to CALLSCRN.CFG there, as
// another program could while the run writes, and goes on.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

extern "C" int fsync(int fd) {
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
