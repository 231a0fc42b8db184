// The little of the C++ runtime that the hosted programs could need, over
// the C library's malloc, free and abort: the operators new and delete, and
// what libstdc++'s headers call where they would throw. With these, no
// hosted program needs the C++ runtime at all; the program itself
// allocates with malloc, so none of these is meant to be reached but
// through a fault of the program, which then ends at once. The DOS program
// needs none of it: Open Watcom's C library is all it links. Only the
// hosted builds compile this file, in C++20.
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

void* Allocate(std::size_t size) noexcept {
  return std::malloc(size == 0 ? 1 : size);
}

[[noreturn]] void Fault() noexcept {
  std::abort();
}

}  // namespace

void* operator new(std::size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) {
    Fault();
  }
  return block;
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

namespace std {
const nothrow_t nothrow{};

[[noreturn]] void __throw_length_error(const char*) {
  Fault();
}
[[noreturn]] void __throw_logic_error(const char*) {
  Fault();
}
[[noreturn]] void __throw_out_of_range(const char*) {
  Fault();
}
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) {
  Fault();
}
[[noreturn]] void __throw_invalid_argument(const char*) {
  Fault();
}
[[noreturn]] void __throw_bad_alloc() {
  Fault();
}
[[noreturn]] void __throw_bad_array_new_length() {
  Fault();
}
}  // namespace std
