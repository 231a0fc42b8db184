// What the start-up and the runtime of the DOS test tools offer them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pfx::dos {

// Points interrupt `number` at `handler`, a routine of the code segment.
void SetInterruptVector(std::uint8_t number, void (*handler)());

// Ends the process with `status` after the exit routine (if any) has run.
[[noreturn]] void EndProcess(int status);

// Registers the routine that EndProcess runs first.
void SetExitRoutine(void (*routine)());

}  // namespace pfx::dos
