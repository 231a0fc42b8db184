// The little of a C runtime that a DOS build needs: memory and string
// routines, a heap in the data segment with malloc and free over it, and
// abort; the C++ part is cxx_runtime.cpp's, as on every system.
#include <cstddef>
#include <cstdint>

#include "tests/dos/runtime/int21.h"
#include "tests/dos/runtime/start.h"

// The loops below must stay loops: the compiler would otherwise turn them
// into calls of the very routines they define.
#define PFX_RUNTIME \
  extern "C" __attribute__((optimize("no-tree-loop-distribute-patterns")))

PFX_RUNTIME void* memcpy(void* to, const void* from, std::size_t count) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  while (count-- > 0) {
    *out++ = *in++;
  }
  return to;
}

PFX_RUNTIME void* memmove(void* to, const void* from, std::size_t count) {
  auto* out = static_cast<unsigned char*>(to);
  const auto* in = static_cast<const unsigned char*>(from);
  if (out < in) {
    while (count-- > 0) {
      *out++ = *in++;
    }
  } else {
    while (count-- > 0) {
      out[count] = in[count];
    }
  }
  return to;
}

PFX_RUNTIME void* memset(void* to, int value, std::size_t count) {
  auto* out = static_cast<unsigned char*>(to);
  while (count-- > 0) {
    *out++ = static_cast<unsigned char>(value);
  }
  return to;
}

PFX_RUNTIME int memcmp(const void* a, const void* b, std::size_t count) {
  const auto* x = static_cast<const unsigned char*>(a);
  const auto* y = static_cast<const unsigned char*>(b);
  for (; count > 0; --count, ++x, ++y) {
    if (*x != *y) {
      return *x < *y ? -1 : 1;
    }
  }
  return 0;
}

PFX_RUNTIME void* memchr(const void* text, int value, std::size_t count) {
  const auto* p = static_cast<const unsigned char*>(text);
  for (; count > 0; --count, ++p) {
    if (*p == static_cast<unsigned char>(value)) {
      return const_cast<unsigned char*>(p);
    }
  }
  return nullptr;
}

PFX_RUNTIME std::size_t strlen(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') {
    ++length;
  }
  return length;
}

PFX_RUNTIME char* strchr(const char* text, int value) {
  for (;; ++text) {
    if (*text == static_cast<char>(value)) {
      return const_cast<char*>(text);
    }
    if (*text == '\0') {
      return nullptr;
    }
  }
}

PFX_RUNTIME int strcmp(const char* a, const char* b) {
  for (; *a != '\0' && *a == *b; ++a, ++b) {
  }
  return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
}

namespace {

// The heap runs from the end of .bss to the stack's reserved room below
// the top of the data segment. Blocks carry their size, the low bit
// marking a free one; the last block ends at g_heap_top.
constexpr std::uintptr_t kSegmentTop = 0xFFF0;
constexpr std::uintptr_t kStackRoom = 6 * 1024;

extern "C" char __heap_start[];

struct Block {
  std::uint16_t size;  // bytes, this header included; low bit: free
};

char* g_heap_top = nullptr;
std::size_t g_in_use = 0;

char* HeapBase() {
  const auto base = reinterpret_cast<std::uintptr_t>(__heap_start);
  return reinterpret_cast<char*>((base + 1) & ~std::uintptr_t{1});
}

char* HeapLimit() {
  return reinterpret_cast<char*>(kSegmentTop - kStackRoom);
}

void Merge() {
  // Joins neighbouring free blocks and gives a free last block back.
  char* previous_free = nullptr;
  for (char* p = HeapBase(); p < g_heap_top;) {
    Block* block = reinterpret_cast<Block*>(p);
    const std::uint16_t size = block->size & ~1u;
    if ((block->size & 1u) != 0) {
      if (previous_free != nullptr) {
        Block* first = reinterpret_cast<Block*>(previous_free);
        first->size =
            static_cast<std::uint16_t>((first->size & ~1u) + size) | 1u;
      } else {
        previous_free = p;
      }
    } else {
      previous_free = nullptr;
    }
    p += size;
  }
  if (previous_free != nullptr) {
    g_heap_top = previous_free;
  }
}

void* Allocate(std::size_t request) {
  if (g_heap_top == nullptr) {
    g_heap_top = HeapBase();
  }
  if (request > 0xF000) {
    return nullptr;
  }
  const auto size = static_cast<std::uint16_t>((request + sizeof(Block) + 1) &
                                               ~std::size_t{1});
  for (char* p = HeapBase(); p < g_heap_top;) {
    Block* block = reinterpret_cast<Block*>(p);
    const std::uint16_t have = block->size & ~1u;
    if ((block->size & 1u) != 0 && have >= size) {
      if (have - size >= 16) {
        Block* rest = reinterpret_cast<Block*>(p + size);
        rest->size = static_cast<std::uint16_t>(have - size) | 1u;
        block->size = size;
      } else {
        block->size = have;
      }
      g_in_use += block->size;
      return block + 1;
    }
    p += have;
  }
  if (HeapLimit() - g_heap_top < static_cast<std::ptrdiff_t>(size)) {
    return nullptr;
  }
  Block* block = reinterpret_cast<Block*>(g_heap_top);
  block->size = size;
  g_heap_top += size;
  g_in_use += size;
  return block + 1;
}

void Release(void* pointer) {
  if (pointer == nullptr) {
    return;
  }
  Block* block = static_cast<Block*>(pointer) - 1;
  g_in_use -= block->size;
  block->size |= 1u;
  Merge();
}

void (*g_exit_routine)() = nullptr;

}  // namespace

namespace pfx::dos {

int g_last_error = 0;

void SetExitRoutine(void (*routine)()) {
  g_exit_routine = routine;
}

void EndProcess(int status) {
  if (void (*routine)() = g_exit_routine) {
    g_exit_routine = nullptr;
    routine();
  }
  Exit(status);
}

void SetInterruptVector(std::uint8_t number, void (*handler)()) {
  // DS:DX is the handler's address: its offset in the code segment.
  const auto offset =
      static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(handler));
  asm volatile(
      "pushw %%ds\n\t"
      "pushw %%cs\n\t"
      "popw %%ds\n\t"
      "int $0x21\n\t"
      "popw %%ds"
      :
      : "a"(0x2500 | number), "d"(offset)
      : "memory", "cc");
}

}  // namespace pfx::dos

// The C library's allocator, over the heap above: what the operators new
// and delete of cxx_runtime.cpp call.
extern "C" void* malloc(std::size_t size) {
  return Allocate(size);
}
extern "C" void free(void* block) {
  Release(block);
}

extern "C" {
void* __dso_handle = nullptr;
int __cxa_atexit(void (*)(void*), void*, void*) {
  return 0;  // nothing is torn down at the end of a DOS run
}
void __cxa_pure_virtual() {
  pfx::dos::EndProcess(255);
}
[[noreturn]] void abort() {
  pfx::dos::EndProcess(255);
}
}
