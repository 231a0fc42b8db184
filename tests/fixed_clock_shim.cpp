// Preloaded by the time-stamp test: the clock stands at 2040-01-01
// 00:00:00 UTC, past January 2038, where a 32-bit time ends. Built, as the
// program is, with 64-bit time, so that this one definition is the
// C library's time on every processor (its __time64 on a 32-bit one).
#include <ctime>

extern "C" std::time_t time(std::time_t* now) {
  constexpr std::time_t kFixed = 2208988800;
  if (now != nullptr) {
    *now = kFixed;
  }
  return kFixed;
}
