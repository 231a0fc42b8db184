// EAT.EXE, a test-only DOS program: stays resident with as much memory as
// leaves only about N KB of conventional memory free, so that a test can
// run PFXSHIFT.EXE in just the room its documents promise.
//   EAT N
#include <cstdint>

extern "C" std::uint16_t g_psp_segment;  // set by the start-up code

namespace {

// A memory control block: 'M', or 'Z' for the last; the owner's PSP (0
// when free); the size in paragraphs, the block itself not counted.
struct Arena {
  std::uint8_t kind;
  std::uint16_t owner;
  std::uint16_t size;
};

Arena ArenaAt(std::uint16_t segment) {
  Arena arena;
  asm volatile(
      "push %%es\n\t"
      "mov %3, %%es\n\t"
      "movb %%es:0, %b0\n\t"
      "movw %%es:1, %1\n\t"
      "movw %%es:3, %2\n\t"
      "pop %%es"
      : "=&q"(arena.kind), "=&r"(arena.owner), "=&r"(arena.size)
      : "r"(segment));
  return arena;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned kilobytes = 0;
  for (const char* digit = argc > 1 ? argv[1] : "0"; *digit != '\0'; ++digit) {
    kilobytes = kilobytes * 10 + static_cast<unsigned>(*digit - '0');
  }
  // Our block, and the free one after it, which holds all the rest.
  const std::uint16_t psp = g_psp_segment;
  const Arena ours = ArenaAt(static_cast<std::uint16_t>(psp - 1));
  const Arena next = ArenaAt(static_cast<std::uint16_t>(psp + ours.size));
  const unsigned all = ours.size + (next.owner == 0 ? next.size + 1u : 0u);
  const unsigned leave = kilobytes * 64 + 1;  // the free block's arena too
  unsigned keep = all > leave ? all - leave : 0;
  keep = keep < 16 ? 16 : keep;  // the PSP at least
  // Grown or shrunk to `keep` first, then kept when the program ends.
  asm volatile("push %%es\n\tmov %1, %%es\n\tint $0x21\n\tpop %%es"
               :
               : "a"(0x4A00), "r"(psp), "b"(keep)
               : "memory", "cc");
  asm volatile("int $0x21" : : "a"(0x3100), "d"(keep) : "memory");
  return 0;
}
