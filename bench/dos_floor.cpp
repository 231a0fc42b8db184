// FLOOR.EXE, for the DOS speed benchmarks only, built by Open Watcom as
// PFXSHIFT.EXE is: the least that any translator of PREFIXES.TXT must do.
// It reads the file once in 2 KB blocks, and writes as many bytes as
// PFXSHIFT.EXE's output (the argument, a decimal count) in 2 KB blocks to
// CALLSCRN.T00, commits it and puts it in CALLSCRN.CFG's place as
// PFXSHIFT.EXE does: the old file renamed aside, the new one renamed in,
// the old one deleted.
//   FLOOR BYTES
#include <dos.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

char g_block[2048];

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    return 2;
  }
  long left = atol(argv[1]);
  int input = -1;
  if (_dos_open("PREFIXES.TXT", 0, &input) != 0) {
    return 1;
  }
  unsigned got = 0;
  while (_dos_read(input, g_block, sizeof g_block, &got) == 0 && got > 0) {
  }
  _dos_close(input);
  int output = -1;
  if (_dos_creatnew("CALLSCRN.T00", _A_NORMAL, &output) != 0) {
    return 1;
  }
  memset(g_block, 'x', sizeof g_block);
  while (left > 0) {
    const unsigned chunk = left > static_cast<long>(sizeof g_block)
                               ? sizeof g_block
                               : static_cast<unsigned>(left);
    unsigned written = 0;
    if (_dos_write(output, g_block, chunk, &written) != 0) {
      return 1;
    }
    left -= chunk;
  }
  _dos_commit(output);
  _dos_close(output);
  unsigned attributes = 0;
  const bool old = _dos_getfileattr("CALLSCRN.CFG", &attributes) == 0;
  if (old && rename("CALLSCRN.CFG", "CALLSCRN.O00") != 0) {
    return 1;
  }
  if (rename("CALLSCRN.T00", "CALLSCRN.CFG") != 0) {
    return 1;
  }
  if (old) {
    remove("CALLSCRN.O00");
  }
  return 0;
}
