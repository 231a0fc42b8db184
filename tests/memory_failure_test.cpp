// Runs the memory routines with an allocator that fails on demand. This
// file replaces the global operator new for its own test program only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "diagnostics/diagnostics.h"

namespace {

// Allocations of more than this many bytes fail.
std::size_t g_allocation_limit = static_cast<std::size_t>(-1);

void* Allocate(std::size_t size) {
  if (size > g_allocation_limit) {
    return nullptr;
  }
  return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* block = Allocate(size)) {
    return block;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  std::free(block);
}

namespace {

TEST(MemoryFailureDeathTest, OutOfMemoryEndsTheRun) {
  const std::string big(4000, 'x');
  // The copy fails but the error routine still gets its work buffer.
  EXPECT_EXIT(
      {
        g_allocation_limit = 2000;
        pfx::StrDupOrDie(big);
      },
      testing::ExitedWithCode(1), testing::Eq("Out of memory.\r\n"));
  EXPECT_EXIT(
      {
        g_allocation_limit = 1200;
        pfx::MallocOrDie(1500);
      },
      testing::ExitedWithCode(1), testing::Eq("Out of memory.\r\n"));
}

TEST(MemoryFailureDeathTest, ErrorRoutinesWithoutTheirBuffer) {
  const std::string big(100, 'x');
  EXPECT_EXIT(
      {
        g_allocation_limit = 0;
        pfx::StrDupOrDie(big);
      },
      testing::ExitedWithCode(1),
      testing::Eq("Out of memory in error function.\r\n"));
  EXPECT_EXIT(
      {
        g_allocation_limit = 0;
        pfx::ErrorAndDie("%s", "never shown");
      },
      testing::ExitedWithCode(1),
      testing::Eq("Out of memory in error function.\r\n"));
  EXPECT_EXIT(
      {
        g_allocation_limit = 0;
        pfx::ErrorAndContinue("%s", "never shown");
      },
      testing::ExitedWithCode(1),
      testing::Eq("Out of memory in error function.\r\n"));
}

}  // namespace
