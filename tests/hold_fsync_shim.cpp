// Preloaded into the program by the interrupt tests: its first fsync, the
// one of the new output file, makes a marker file and waits there to be
// interrupted, so that a signal arrives while the temporary file exists.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int fsync(int fd) {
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
