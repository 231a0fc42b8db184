// A hook on INT 21h for LAUNCH.EXE: it traces every DOS call of the
// program that LAUNCH runs and, at the Nth call of one function, does what
// real DOS does when the Sysop presses Ctrl-C there or when the disk fails
// there. DOSBox's own DOS does neither.
#pragma once

#include <cstdint>

namespace launch {

// What the hook makes happen at the chosen call.
enum class Fault : std::uint8_t {
  kNone = 0,
  kBreak = 'C',  // Ctrl-C, when DOS's BREAK setting is on
  kError = 'E',  // a critical error (INT 24h)
  // For a real DOS, which does these itself: a Ctrl-C keystroke put into
  // the BIOS keyboard buffer, for DOS to find at the call; or a wait for
  // any key, with WAIT shown on the screen's last line, so that the host
  // can change the disk meanwhile.
  kKey = 'K',
  kWait = 'W',
};

struct FaultPlan {
  Fault fault = Fault::kNone;
  std::uint8_t function = 0;  // AH of the call; 0 for every call
  std::uint16_t call = 0;     // its Nth call (1 for the first)
  // For a critical error: AH as INT 24h gets it (bit 0 a write, bits 1-2
  // the disk area, bits 3-5 fail, retry and ignore allowed) and the error
  // code in DI (0 write-protected, 2 drive not ready, 0Bh read fault).
  std::uint8_t error_flags = 0;
  std::uint8_t error_code = 0;
  std::uint8_t onward = 0;  // 1: every call from the Nth on, not it alone
};

// One traced call: the function (AH) and, for a handle call, the handle;
// kNoHandle for a call that names none. Entries with function kMark are
// the hook's own notes (the mark letters below).
struct TraceEntry {
  std::uint8_t handle;
  std::uint8_t function;
};
inline constexpr std::uint8_t kNoHandle = 0xFF;
inline constexpr std::uint8_t kMark = 0x00;
inline constexpr int kTraceCapacity = 512;

// Marks: 'K' the Ctrl-C key put in; 'W' the key awaited came; 'C' Ctrl-C
// raised; 'c' not raised, BREAK being off; after INT
// 23h 'i' (IRET: the call goes on), 'g' (RETF, carry clear: goes on) or
// 'e' (RETF, carry set: the program ends); after INT 24h the answer as a
// digit, '0' ignore, '1' retry, '2' abort, '3' fail.

// Installs the hook with `plan`. It counts only the calls of the program
// run by the next EXEC (4B00h), and of the handle calls only those on
// handles 5 and up, so that the standard streams never count; with
// function 0, every call of the program counts, the streams' too.
void InstallHook(const FaultPlan& plan);

// Puts the old INT 21h vector back.
void RemoveHook();

// Copies the trace into `entries` (kTraceCapacity of them); returns the
// number of entries.
int CopyTrace(TraceEntry* entries);

}  // namespace launch
