// The MS-DOS services (INT 21h) that the program uses, as small inline
// functions. Code built with g++ -m16 runs in real mode with DS = ES = SS,
// so every pointer here is an offset in that one data segment. A result
// of -1 means that DOS reported an error (carry set); DosError() tells
// which.
#pragma once

#include <cstdint>

namespace pfx::dos {

// The DOS error code of the last call that failed.
extern int g_last_error;
inline int DosError() {
  return g_last_error;
}

// The offset of `pointer` in the data segment, as DOS takes it in DX or DI.
inline std::uint16_t Offset(const void* pointer) {
  return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Calls INT 21h with AX, BX, CX, DX and DI as given; returns AX, or -1
// with g_last_error set when DOS sets the carry flag.
inline long Int21(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx,
                  std::uint16_t dx, std::uint16_t di = 0) {
  std::uint16_t result;
  bool failed;
  asm volatile("int $0x21"
               : "=a"(result), "=@ccc"(failed), "+b"(bx), "+c"(cx), "+d"(dx),
                 "+D"(di)
               : "a"(ax)
               : "memory");
  if (failed) {
    g_last_error = result;
    return -1;
  }
  return result;
}

// Like Int21, and also returns what DOS left in CX and DX.
inline long Int21Regs(std::uint16_t ax, std::uint16_t& cx, std::uint16_t& dx) {
  std::uint16_t result;
  bool failed;
  asm volatile("int $0x21"
               : "=a"(result), "=@ccc"(failed), "+c"(cx), "+d"(dx)
               : "a"(ax)
               : "memory", "ebx");
  if (failed) {
    g_last_error = result;
    return -1;
  }
  return result;
}

inline long Write(int handle, const void* bytes, std::uint16_t count) {
  return Int21(0x4000, static_cast<std::uint16_t>(handle), count,
               Offset(bytes));
}

inline long Read(int handle, void* bytes, std::uint16_t count) {
  return Int21(0x3F00, static_cast<std::uint16_t>(handle), count,
               Offset(bytes));
}

// Opens an existing file: mode 0 to read, 2 to read and write.
inline long Open(const char* name, std::uint8_t mode) {
  return Int21(static_cast<std::uint16_t>(0x3D00 | mode), 0, 0, Offset(name));
}

// Creates a file that must not exist yet (DOS 3.0 and later).
inline long CreateNew(const char* name) {
  return Int21(0x5B00, 0, 0, Offset(name));
}

// Creates a file, emptying one that exists.
inline long Create(const char* name) {
  return Int21(0x3C00, 0, 0, Offset(name));
}

inline long Close(int handle) {
  return Int21(0x3E00, static_cast<std::uint16_t>(handle), 0, 0);
}

// Flushes the file's buffers to the disk (DOS 3.3 and later).
inline long Commit(int handle) {
  return Int21(0x6800, static_cast<std::uint16_t>(handle), 0, 0);
}

inline long Delete(const char* name) {
  return Int21(0x4100, 0, 0, Offset(name));
}

// Renames a file; DOS refuses when `to` exists.
inline long Rename(const char* from, const char* to) {
  return Int21(0x5600, 0, 0, Offset(from), Offset(to));
}

// Makes `target` refer to the same file as `handle`, closing what it held.
inline long ForceDuplicate(int handle, int target) {
  return Int21(0x4600, static_cast<std::uint16_t>(handle),
               static_cast<std::uint16_t>(target), 0);
}

inline constexpr std::uint16_t kReadOnly = 0x01;
inline constexpr std::uint16_t kVolumeLabel = 0x08;
inline constexpr std::uint16_t kDirectory = 0x10;

// The attributes of `name`, or -1 when it does not exist or cannot be read.
inline long Attributes(const char* name) {
  std::uint16_t cx = 0;
  std::uint16_t dx = Offset(name);
  if (Int21Regs(0x4300, cx, dx) < 0) {
    return -1;
  }
  return cx;
}

// Extended Ctrl-Break checking: when on, DOS looks for Ctrl-C and
// Ctrl-Break in every call, not only in console input and output.
inline bool BreakChecking() {
  std::uint16_t cx = 0;
  std::uint16_t dx = 0;
  Int21Regs(0x3300, cx, dx);
  return (dx & 0xFF) != 0;
}

inline void SetBreakChecking(bool on) {
  Int21(0x3301, 0, 0, on ? 1 : 0);
}

struct Clock {
  std::uint16_t year;
  std::uint8_t month, day, weekday, hour, minute, second;
};

// The date and the time of day, read twice if midnight passed between
// the two calls.
inline Clock ReadClock() {
  Clock clock{};
  for (int tries = 0; tries < 2; ++tries) {
    std::uint16_t year = 0;
    std::uint16_t month_day = 0;
    const long weekday = Int21Regs(0x2A00, year, month_day);
    std::uint16_t hour_minute = 0;
    std::uint16_t second = 0;
    Int21Regs(0x2C00, hour_minute, second);
    std::uint16_t year_again = 0;
    std::uint16_t month_day_again = 0;
    Int21Regs(0x2A00, year_again, month_day_again);
    clock = {year,
             static_cast<std::uint8_t>(month_day >> 8),
             static_cast<std::uint8_t>(month_day & 0xFF),
             static_cast<std::uint8_t>(weekday & 0xFF),
             static_cast<std::uint8_t>(hour_minute >> 8),
             static_cast<std::uint8_t>(hour_minute & 0xFF),
             static_cast<std::uint8_t>(second >> 8)};
    if (month_day == month_day_again) {
      break;
    }
  }
  return clock;
}

[[noreturn]] inline void Exit(int status) {
  asm volatile("int $0x21" : : "a"(0x4C00 | (status & 0xFF)) : "memory");
  __builtin_unreachable();
}

}  // namespace pfx::dos
