#include "driver/files.h"

#include <string>

#include "driver/diagnostics.h"

namespace pfx {

namespace {

[[noreturn]] void FileErrorAndDie(const char* what, const char* name) {
  const std::string message = SprintDup("%s failed on file: %s", what, name);
  ErrorAndDie("%s", message.c_str());
}

}  // namespace

InputFile OpenForReadOrDie(const char* name) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) {
    FileErrorAndDie("Open", name);
  }
  return InputFromFile(file);
}

void CloseInputOrDie(InputFile& input, const char* name) {
  std::fclose(input.file);
  input.file = nullptr;
  if (input.readError) {
    FileErrorAndDie("Read", name);
  }
}

bool OutputExists(const char* name) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) {
    return false;
  }
  std::fclose(file);
  return true;
}

std::FILE* OpenForWriteOrDie(const char* name) {
  std::FILE* file = std::fopen(name, "wb");
  if (file == nullptr) {
    FileErrorAndDie("Open", name);
  }
  return file;
}

}  // namespace pfx
