// What the DOS start-up and the DOS runtime offer the rest of a DOS build.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
// While not 0, a Ctrl-C is held off: DOS goes on with the call that met
// it. While 0, a Ctrl-C ends the run at once, with status 130, after the
// exit routine of SetExitRoutine has run.
extern volatile std::uint8_t __break_held;
// The interrupt handlers of start.cpp, as offsets in the code segment.
void DosBreakHandler();
void DosCriticalErrorHandler();
}

namespace pfx::dos {

// Points interrupt `number` at `handler`, a routine of the code segment.
void SetInterruptVector(std::uint8_t number, void (*handler)());

// Ends the process with `status` after the exit routine (if any) has run.
[[noreturn]] void EndProcess(int status);

// Registers the routine that EndProcess runs first.
void SetExitRoutine(void (*routine)());

// The most heap bytes in use at once so far, and the least stack room
// that was left, for the memory figures of the DOS build.
std::size_t HeapHighWater();

}  // namespace pfx::dos
