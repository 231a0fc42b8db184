// Runs the memory routines with an allocator that fails on demand: this
// test's program is linked with --wrap=malloc, so that every malloc of the
// routines comes here first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "diagnostics/diagnostics.h"

namespace {

// Allocations of more than this many bytes fail.
std::size_t g_allocation_limit = static_cast<std::size_t>(-1);

}  // namespace

extern "C" void* __real_malloc(std::size_t size);

extern "C" void* __wrap_malloc(std::size_t size) {
  return size > g_allocation_limit ? nullptr : __real_malloc(size);
}

namespace {

TEST(MemoryFailureDeathTest, OutOfMemoryEndsTheRun) {
  const std::string big(4000, 'x');
  // The copy fails but the error routine still gets its work buffer.
  EXPECT_EXIT(
      {
        g_allocation_limit = 2000;
        pfx::StrDupOrDie(big.c_str());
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
        pfx::StrDupOrDie(big.c_str());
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
