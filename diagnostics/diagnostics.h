// Warnings, fatal errors and the allocation routines that never come back
// empty-handed. Every stage of the program reports through these.
#pragma once

#include <cstddef>

#if defined(__GNUC__) || defined(__clang__)
#define PFX_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define PFX_PRINTF(fmt, first)
#endif

namespace pfx {

// Every message is formatted into a work buffer of this size, so a message
// holds at most kWorkBufferSize - 1 characters; longer ones are cut there.
const std::size_t kWorkBufferSize = 1000;

// Exit status of every path that ends through ErrorAndDie.
const int kFatalStatus = 1;

// Called by EndRun before the process ends; null means none. The fuzzer
// sets one that throws, so that a fatal input ends one test case rather
// than the whole process.
extern void (*EndRunHook)(int status);

// Ends the run with `status`: calls EndRunHook if set, then ends the
// process, removing any unfinished output. Never returns.
void EndRun(int status);

// Writes the formatted message to standard error exactly as formatted (no
// line end is added) and ends the run with status 1; never returns. Data
// must only ever reach it as an argument: ErrorAndDie("%s", message).
void ErrorAndDie(const char* format, ...) PFX_PRINTF(1, 2);

// Writes the formatted warning to standard error, adding a line end when
// the text holds no line feed, and returns.
void ErrorAndContinue(const char* format, ...) PFX_PRINTF(1, 2);

// Returns the formatted text as a new string of exactly its length, which
// belongs to the caller (FreeText).
char* SprintDup(const char* format, ...) PFX_PRINTF(1, 2);

// Returns a zeroed block of `size` bytes, which belongs to the caller
// (FreeText); ends the run with "Out of memory.\n" when memory runs out.
char* MallocOrDie(std::size_t size);

// Returns a copy of the terminated `text`, which belongs to the caller
// (FreeText); ends the run with "Out of memory.\n" when memory runs out.
char* StrDupOrDie(const char* text);

// Releases a block or text that the routines above returned; null is
// nothing to release.
void FreeText(char* text);

}  // namespace pfx
