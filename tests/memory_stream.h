// An output FILE that collects what is written into memory.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace pfx_test {

struct MemoryStream {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* file = open_memstream(&data, &size);
};

// Closes the stream and returns everything written to it.
inline std::string CloseAndTake(MemoryStream& stream) {
  std::fclose(stream.file);
  std::string bytes(stream.data, stream.size);
  std::free(stream.data);
  stream.data = nullptr;
  return bytes;
}

}  // namespace pfx_test
