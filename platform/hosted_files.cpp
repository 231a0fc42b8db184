// The file work of the platform layer on POSIX and Windows: names found as
// a DOS disk copied to another file system needs them, and the output
// written beside its target and renamed over it once it is complete.
#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/hosted.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace pfx {

namespace {

// The new output is written under the first free name from CALLSCRN.T00 to
// CALLSCRN.T99 beside the file it replaces: names that DOS and FAT disks
// without long names can hold.
constexpr const char* kTemporaryStem = "CALLSCRN.T";
constexpr int kTemporaryCount = 100;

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

// The name under which `name` is listed in the current directory: `name`
// itself when anything has that exact name; otherwise, as on a DOS disk
// copied to a case-sensitive file system or on one that ignores case, the
// first name in byte order of those that match it ignoring case; `name`
// when none does. The listing, not a lookup: a file system that ignores
// case (a FAT disk, a share) finds "callscrn.cfg" under either name, and
// the file must keep the name it has.
std::string FindName(const char* name) {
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

// The output while it is written.
struct PendingOutput {
  Handle handle = kNoHandle;
  std::string target;  // the file it replaces; symbolic links followed
  // The temporary file's path, kept where a signal handler can read it:
  // empty when there is none.
  std::array<char, 4096> temporary{};
};

PendingOutput g_output;

void RemovePending() {
  if (g_output.temporary[0] != '\0') {
    RemoveFile(g_output.temporary.data());
    g_output.temporary[0] = '\0';
  }
}

// Runs inside a signal handler: nothing but the removal itself.
void RemovePendingFromHandler() {
  if (g_output.temporary[0] != '\0') {
    RemoveFile(g_output.temporary.data());
  }
}

extern "C" void RemovePendingAndRaise(int signal_number) {
  RemovePendingFromHandler();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// From now on the end of the run, by any path, removes the unfinished
// output; an interrupting signal removes it and then ends the run as it
// would have.
void InstallCleanup() {
  static bool installed = false;
  if (installed) {
    return;
  }
  installed = true;
  std::atexit(RemovePending);
  for (const int signal_number : InterruptSignals()) {
    std::signal(signal_number, RemovePendingAndRaise);
  }
  LetWritesFailPastSizeLimit();
}

// Creates the temporary file beside `target` under the first free name of
// the pattern and records it for the cleanup.
Handle CreateTemporary(const fs::path& target) {
  const fs::path directory =
      target.has_parent_path() ? target.parent_path() : fs::path(".");
  for (int number = 0; number < kTemporaryCount; ++number) {
    char leaf[16];
    std::snprintf(leaf, sizeof leaf, "%s%02d", kTemporaryStem, number);
    const std::string name = (directory / leaf).string();
    if (name.size() >= g_output.temporary.size()) {
      return kNoHandle;
    }
    bool taken = false;
    HoldInterrupts();
    const Handle handle = CreateNewFile(name.c_str(), taken);
    if (handle != kNoHandle) {
      std::memcpy(g_output.temporary.data(), name.c_str(), name.size() + 1);
    }
    ReleaseInterrupts();
    if (handle != kNoHandle || !taken) {
      return handle;
    }
  }
  return kNoHandle;
}

std::string DirectoryOf(const std::string& target) {
  const fs::path path(target);
  return path.has_parent_path() ? path.parent_path().string() : ".";
}

}  // namespace

std::span<char> InputBlock() {
  static std::array<char, std::size_t{256} * 1024> block;
  return block;
}

Handle OpenInput(const char* name) {
  return OpenForReading(FindName(name).c_str());
}

bool CloseInput(Handle handle) {
  return CloseFile(handle);
}

bool OutputExists(const char* name) {
  return Exists(FindName(name));
}

Handle CreateOutput(const char* name) {
  InstallCleanup();
  fs::path target = FindName(name);
  if (!FollowLinks(target)) {
    return kNoHandle;
  }
  g_output.target = target.string();
  const Handle handle = CreateTemporary(target);
  if (handle == kNoHandle) {
    return kNoHandle;
  }
  if (!CopyOwnerAndMode(handle, g_output.target.c_str())) {
    CloseFile(handle);
    RemovePending();
    return kNoHandle;
  }
  g_output.handle = handle;
  return handle;
}

bool CommitOutput(Handle handle) {
  bool ok = SyncFile(handle);
  ok = CloseFile(handle) && ok;
  g_output.handle = kNoHandle;
  ok = ok && RenameOver(g_output.temporary.data(), g_output.target.c_str());
  if (!ok) {
    RemovePending();
    return false;
  }
  g_output.temporary[0] = '\0';
  SyncDirectory(DirectoryOf(g_output.target).c_str());
  return true;
}

void DiscardOutput(Handle handle) {
  CloseFile(handle);
  g_output.handle = kNoHandle;
  RemovePending();
}

void ExitProcess(int status) {
  // The exit handlers remove any unfinished output.
  std::exit(status);
}

}  // namespace pfx
