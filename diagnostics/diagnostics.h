// Warnings, fatal errors and the allocation routines that never come back
// empty-handed. Every stage of the program reports through these.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#if defined(__GNUC__) || defined(__clang__)
#define PFX_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define PFX_PRINTF(fmt, first)
#endif

namespace pfx {

// A heap string or block that belongs to whoever holds it.
using OwnedText = std::unique_ptr<char[]>;

// Every message is formatted into a work buffer of this size, so a message
// holds at most kWorkBufferSize - 1 characters; longer ones are cut there.
inline constexpr std::size_t kWorkBufferSize = 1000;

// Exit status of every path that ends through ErrorAndDie.
inline constexpr int kFatalStatus = 1;

// Called by EndRun before the process ends; null means none. The fuzzer
// sets one that throws, so that a fatal input ends one test case rather
// than the whole process.
extern void (*EndRunHook)(int status);

// Ends the run with `status`: calls EndRunHook if set, then ends the
// process, removing any unfinished output.
[[noreturn]] void EndRun(int status);

// Writes the formatted message to standard error exactly as formatted (no
// line end is added) and ends the run with status 1. Data must only ever
// reach it as an argument: ErrorAndDie("%s", message).
[[noreturn]] void ErrorAndDie(const char* format, ...) PFX_PRINTF(1, 2);

// Writes the formatted warning to standard error, adding a line end when
// the text holds no line feed, and returns.
void ErrorAndContinue(const char* format, ...) PFX_PRINTF(1, 2);

// Returns the formatted text as a new string of exactly its length.
OwnedText SprintDup(const char* format, ...) PFX_PRINTF(1, 2);

// Returns a zeroed block of `size` bytes; ends the run with
// "Out of memory.\n" when memory runs out.
OwnedText MallocOrDie(std::size_t size);

// Returns a terminated copy of `text`; ends the run with "Out of
// memory.\n" when memory runs out.
OwnedText StrDupOrDie(std::string_view text);

}  // namespace pfx
