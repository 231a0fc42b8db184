#include "driver/files.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "driver/diagnostics.h"
#include "driver/platform.h"

namespace fs = std::filesystem;

namespace pfx {

namespace {

[[noreturn]] void FileErrorAndDie(const char* what, const char* name) {
  const std::string message = SprintDup("%s failed on file: %s", what, name);
  ErrorAndDie("%s", message.c_str());
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The path of the temporary output, kept where a signal handler can read
// it: empty when there is none.
std::array<char, 4096> g_pending{};

void RemovePending() {
  if (g_pending[0] != '\0') {
    RemoveFile(g_pending.data());
    g_pending[0] = '\0';
  }
}

// Runs inside a signal handler: nothing but the removal itself.
void RemovePendingFromHandler() {
  if (g_pending[0] != '\0') {
    RemoveFile(g_pending.data());
  }
}

void InstallCleanup() {
  static bool installed = false;
  if (installed) {
    return;
  }
  installed = true;
  std::atexit(RemovePending);
  InstallInterruptCleanup(RemovePendingFromHandler);
}

// Follows symbolic links from `path` to the file they name, which may not
// exist yet. False for a loop of links.
bool FollowLinks(fs::path& path) {
  for (int depth = 0; depth < 40; ++depth) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) {
      return true;
    }
    const fs::path link = fs::read_symlink(path, error);
    if (error) {
      return false;
    }
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  return false;
}

// Creates the temporary file beside `target` under the first free name of
// the pattern and records it for the cleanup; null when it cannot.
std::FILE* CreateTemporary(const fs::path& target, std::string& name) {
  const fs::path directory =
      target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (int number = 0; number < kTemporaryCount; ++number) {
    name = (directory / SprintDup("%s%02d", kTemporaryStem, number)).string();
    if (name.size() >= g_pending.size()) {
      return nullptr;
    }
    bool taken = false;
    HoldInterrupts();
    std::FILE* file = CreateNewFile(name.c_str(), taken);
    if (file != nullptr) {
      std::memcpy(g_pending.data(), name.c_str(), name.size() + 1);
    }
    ReleaseInterrupts();
    if (file != nullptr || !taken) {
      return file;
    }
  }
  return nullptr;
}

std::string DirectoryOf(const std::string& target) {
  const fs::path path(target);
  return path.has_parent_path() ? path.parent_path().string() : ".";
}

}  // namespace

std::string FindName(const char* name) {
  // The listing, not a lookup: a file system that ignores case (a FAT disk,
  // a share) finds "callscrn.cfg" under either name, and the file must keep
  // the name it has.
  std::vector<std::string> matches;
  std::error_code error;
  for (fs::directory_iterator it(".", error), end; !error && it != end;
       it.increment(error)) {
    std::string candidate = it->path().filename().string();
    if (candidate == name) {
      return candidate;
    }
    if (SameIgnoringCase(candidate, name)) {
      matches.push_back(std::move(candidate));
    }
  }
  if (matches.empty()) {
    return name;
  }
  return *std::min_element(matches.begin(), matches.end());
}

InputFile OpenForReadOrDie(const char* name) {
  std::FILE* file = std::fopen(FindName(name).c_str(), "rb");
  if (file == nullptr) {
    FileErrorAndDie("Open", name);
  }
  return InputFromFile(file);
}

void CloseInputOrDie(InputFile& input, const char* name) {
  const bool failed = input.readError || std::ferror(input.file);
  std::fclose(input.file);
  input.file = nullptr;
  if (failed) {
    FileErrorAndDie("Read", name);
  }
}

bool OutputExists(const char* name) {
  return Exists(FindName(name));
}

OutputFile OpenForWriteOrDie(const char* name) {
  InstallCleanup();
  fs::path target = FindName(name);
  OutputFile output;
  if (!FollowLinks(target)) {
    FileErrorAndDie("Write", name);
  }
  output.target = target.string();
  output.file = CreateTemporary(target, output.temporary);
  if (output.file == nullptr) {
    FileErrorAndDie("Write", name);
  }
  if (!CopyOwnerAndMode(output.file, output.target.c_str())) {
    std::fclose(output.file);
    output.file = nullptr;
    RemovePending();
    FileErrorAndDie("Write", name);
  }
  return output;
}

void CommitOutputOrDie(OutputFile& output, bool written, const char* name) {
  bool ok = written && std::fflush(output.file) == 0 &&
            !std::ferror(output.file) && SyncFile(output.file);
  ok = std::fclose(output.file) == 0 && ok;
  output.file = nullptr;
  ok = ok && RenameOver(output.temporary.c_str(), output.target.c_str());
  if (!ok) {
    RemovePending();
    FileErrorAndDie("Write", name);
  }
  g_pending[0] = '\0';
  SyncDirectory(DirectoryOf(output.target).c_str());
}

}  // namespace pfx
