// The platform layer on Windows.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <csignal>

#include <ctime>

#include "platform/hosted.h"
#include "platform/platform.h"

namespace pfx {

namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGBREAK};

}  // namespace

void PrepareStandardStreams() {
  // The C library would otherwise turn every line feed into CR LF, and the
  // program's own CR LF into CR CR LF.
  _setmode(kStandardInput, _O_BINARY);
  _setmode(kStandardOutput, _O_BINARY);
  _setmode(kStandardError, _O_BINARY);
}

bool WriteAll(Handle handle, const char* bytes, std::size_t count) {
  while (count > 0) {
    const unsigned chunk =
        count > 0x10000 ? 0x10000u : static_cast<unsigned>(count);
    const int written = _write(handle, bytes, chunk);
    if (written <= 0) {
      return false;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

long ReadSome(Handle handle, char* bytes, std::size_t count) {
  const unsigned chunk =
      count > 0x10000 ? 0x10000u : static_cast<unsigned>(count);
  return _read(handle, bytes, chunk);
}

void ForEachName(bool (*visit)(const char* name, void* context),
                 void* context) {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA("*", &found);
  if (search == INVALID_HANDLE_VALUE) {
    return;
  }
  do {
    if (!visit(found.cFileName, context)) {
      break;
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

bool AnythingAt(const char* path) {
  return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

LinkTarget ReadLinkTarget(const char* /*path*/, char* /*target*/,
                          std::size_t /*size*/) {
  return LinkTarget::kNotALink;
}

Handle OpenForReading(const char* path) {
  const int fd = _open(path, _O_RDONLY | _O_BINARY);
  return fd < 0 ? kNoHandle : fd;
}

Handle CreateNewFile(const char* path, bool& taken) {
  const int fd = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                       _S_IREAD | _S_IWRITE);
  taken = fd < 0 && errno == EEXIST;
  return fd < 0 ? kNoHandle : fd;
}

bool CopyOwnerAndMode(Handle /*handle*/, const char* original) {
  // A new file inherits the directory's access rights, as any other file
  // made there by the same user. A read-only file is refused, as DOS
  // refuses it: MoveFileEx would replace it, and the mark would be lost.
  const DWORD attributes = GetFileAttributesA(original);
  return attributes == INVALID_FILE_ATTRIBUTES ||
         (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

bool SyncFile(Handle handle) {
  return _commit(handle) == 0;
}

bool CloseFile(Handle handle) {
  return _close(handle) == 0;
}

bool RenameOver(const char* from, const char* to) {
  return MoveFileExA(from, to,
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void SyncDirectory(const char* /*directory*/) {
  // MOVEFILE_WRITE_THROUGH has already made the rename durable.
}

void RemoveFile(const char* path) {
  (void)_unlink(path);
}

std::span<const int> InterruptSignals() {
  return kInterrupts;
}

void LetWritesFailPastSizeLimit() {
  // Windows has no file-size limit signal.
}

void HoldInterrupts() {
  // Windows cannot hold its console signals off. A Ctrl-C in the instant
  // between creating the temporary file and recording its name leaves the
  // file behind, never anything worse.
}

void ReleaseInterrupts() {}

DateTime LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

}  // namespace pfx
