// EAT.EXE, a test-only DOS program for every PC from the 8088 on, built by
// Open Watcom as PFXSHIFT.EXE is: stays resident with as much memory as
// leaves only about N KB of conventional memory free, so that a test can
// run PFXSHIFT.EXE in just the room its documents promise.
//   EAT N
#include <dos.h>
#include <i86.h>
#include <stdlib.h>

namespace {

// A memory control block, at the paragraph before the memory it heads:
// 'M', or 'Z' for the last; the owner's PSP (0 when free); the size in
// paragraphs, the block itself not counted.
struct Arena {
  unsigned char kind;
  unsigned owner;
  unsigned size;
};

Arena ArenaAt(unsigned segment) {
  const unsigned char __far* const block =
      static_cast<const unsigned char __far*>(MK_FP(segment, 0));
  Arena arena;
  arena.kind = block[0];
  arena.owner = block[1] | block[2] << 8;
  arena.size = block[3] | block[4] << 8;
  return arena;
}

}  // namespace

int main(int argc, char** argv) {
  const unsigned kilobytes =
      argc > 1 ? static_cast<unsigned>(atoi(argv[1])) : 0;
  // Our block, and the free one after it, which holds all the rest.
  const unsigned psp = _psp;
  const Arena ours = ArenaAt(psp - 1);
  const Arena next = ArenaAt(psp + ours.size);
  const unsigned all = ours.size + (next.owner == 0 ? next.size + 1u : 0u);
  const unsigned leave = kilobytes * 64 + 1;  // the free block's arena too
  unsigned keep = all > leave ? all - leave : 0;
  keep = keep < 16 ? 16 : keep;  // the PSP at least
  // Grown or shrunk to `keep` first, then kept when the program ends.
  union REGS regs;
  struct SREGS segments;
  segread(&segments);
  segments.es = psp;
  regs.h.ah = 0x4A;
  regs.x.bx = keep;
  intdosx(&regs, &regs, &segments);
  _dos_keep(0, keep);
}
