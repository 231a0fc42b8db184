// The file work of the platform layer on POSIX and Windows: names found as
// a DOS disk copied to another file system needs them, and the output
// written beside its target and renamed over it once it is complete.
#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/hosted.h"
#include "platform/platform.h"

namespace pfx {

namespace {

// The new output is written under the first free name of the output's own
// name with a T and two digits for its extension's last letters, from
// CALLSCRN.T00 to CALLSCRN.T99, beside the file it replaces: names that
// DOS and FAT disks without long names can hold.
constexpr int kTemporaryCount = 100;

// A path, always terminated; a longer one is refused, never cut.
using Path = std::array<char, 4096>;

bool CopyPath(Path& to, std::size_t at, const char* from) {
  const std::size_t length = std::strlen(from);
  if (at + length >= to.size()) {
    return false;
  }
  std::memcpy(to.data() + at, from, length + 1);
  return true;
}

// Where the last name of `path` begins: the length of its directory part,
// its last slash included; 0 for a name alone.
std::size_t DirectoryLength(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash == nullptr ? 0 : static_cast<std::size_t>(slash - path) + 1;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && Lower(*a) == Lower(*b); ++a, ++b) {
  }
  return Lower(*a) == Lower(*b);
}

struct NameSearch {
  const char* name;
  Path found;          // the least case variant so far, in byte order
  bool exact = false;  // `name` itself is there
  bool any = false;    // `found` holds a case variant
};

bool LookAtName(const char* candidate, void* context) {
  NameSearch& search = *static_cast<NameSearch*>(context);
  if (std::strcmp(candidate, search.name) == 0) {
    search.exact = true;
    return false;
  }
  if (SameIgnoringCase(candidate, search.name) &&
      (!search.any || std::strcmp(candidate, search.found.data()) < 0)) {
    search.any = CopyPath(search.found, 0, candidate);
  }
  return true;
}

// The name under which `name` is listed in the current directory: `name`
// itself when anything has that exact name; otherwise, as on a DOS disk
// copied to a case-sensitive file system or on one that ignores case, the
// first name in byte order of those that match it ignoring case; `name`
// when none does. The listing, not a lookup: a file system that ignores
// case (a FAT disk, a share) finds "callscrn.cfg" under either name, and
// the file must keep the name it has. False when the directory could not
// be listed to its end: `found` is then `name` itself, which may not be
// the file's real name.
bool FindName(const char* name, Path& found) {
  NameSearch search{name, {}};
  const bool listed = ForEachName(LookAtName, &search);
  if (listed && search.any && !search.exact) {
    found = search.found;
  } else {
    CopyPath(found, 0, name);
  }
  return listed;
}

// The directory part of `path`, its last slash included, or "." for a
// name alone.
void DirectoryOf(const char* path, Path& directory) {
  const std::size_t length = DirectoryLength(path);
  if (length == 0) {
    CopyPath(directory, 0, ".");
    return;
  }
  std::memcpy(directory.data(), path, length);
  directory[length] = '\0';
}

// Follows symbolic links from `path` to what they name at last, and tells
// what that is: nothing yet, or a regular file. False for anything else,
// for a link that the kernel would not follow from where it stands, for a
// loop of links and for any look that fails: what it may hide is never
// replaced by a plain file.
bool FollowLinks(Path& path, PathKind& kind) {
  for (int depth = 0; depth < 40; ++depth) {
    kind = KindAt(path.data());
    if (kind == PathKind::kNothing || kind == PathKind::kRegular) {
      return true;
    }
    if (kind != PathKind::kLink) {
      return false;
    }
    Path directory;
    Path link;
    DirectoryOf(path.data(), directory);
    if (!MayFollowLink(path.data(), directory.data()) ||
        !ReadLinkTarget(path.data(), link.data(), link.size())) {
      return false;
    }
    // A relative target is relative to the link's own directory.
    const std::size_t at = link[0] == '/' ? 0 : DirectoryLength(path.data());
    if (!CopyPath(path, at, link.data())) {
      return false;
    }
  }
  return false;
}

// The output while it is written.
struct PendingOutput {
  Handle handle = kNoHandle;
  Path target{};  // the file it replaces; symbolic links followed
  // A regular file stood at the target, and the Sysop agreed to replace
  // it: only then may the rename replace what it finds there.
  bool replace = false;
  // The temporary file's path, kept where a signal handler can read it:
  // empty when there is none.
  Path temporary{};
};

PendingOutput g_output;

void RemovePending() {
  // Held, so that an interruption never removes the name a second time,
  // when it may be another run's.
  HoldInterrupts();
  if (g_output.temporary[0] != '\0') {
    RemoveFile(g_output.temporary.data());
    g_output.temporary[0] = '\0';
  }
  ReleaseInterrupts();
}

// Runs inside a signal handler: nothing but the removal itself.
void RemovePendingFromHandler() {
  if (g_output.temporary[0] != '\0') {
    RemoveFile(g_output.temporary.data());
  }
}

// Creates the temporary file beside `target` under the first free name of
// the pattern and records it for the cleanup.
Handle CreateTemporary(const char* target, const char* output,
                       unsigned permissions) {
  const std::size_t directory = DirectoryLength(target);
  const char* dot = std::strrchr(output, '.');
  if (dot == nullptr) {
    return kNoHandle;
  }
  const std::size_t stem = static_cast<std::size_t>(dot - output) + 1;
  for (int number = 0; number < kTemporaryCount; ++number) {
    const char leaf[] = {'T', static_cast<char>('0' + number / 10),
                         static_cast<char>('0' + number % 10), '\0'};
    Path name;
    std::memcpy(name.data(), target, directory);
    if (directory + stem >= name.size()) {
      return kNoHandle;
    }
    std::memcpy(name.data() + directory, output, stem);
    if (!CopyPath(name, directory + stem, leaf)) {
      return kNoHandle;
    }
    bool taken = false;
    HoldInterrupts();
    const Handle handle = CreateNewFile(name.data(), permissions, taken);
    if (handle != kNoHandle) {
      g_output.temporary = name;
    }
    ReleaseInterrupts();
    if (handle != kNoHandle || !taken) {
      return handle;
    }
  }
  return kNoHandle;
}

}  // namespace

void PrepareRun() {
  PrepareStandardStreams();
  // The end of the run, by any path, removes the unfinished output.
  std::atexit(RemovePending);
  CatchInterrupts(RemovePendingFromHandler);
  LetWritesFailPastSizeLimit();
}

Block InputBlock() {
  static std::array<char, std::size_t{256} * 1024> block;
  return {block.data(), block.size()};
}

Handle OpenInput(const char* name) {
  // A directory that cannot be listed leaves the exact name to try.
  Path found;
  FindName(name, found);
  return OpenForReading(found.data());
}

bool CloseInput(Handle handle) {
  return CloseFile(handle);
}

bool OutputExists(const char* name) {
  // Unlisted, a case variant of the name may be there unseen.
  Path found;
  return !FindName(name, found) || KindAt(found.data()) != PathKind::kNothing;
}

Handle CreateOutput(const char* name, bool replace) {
  PathKind kind = PathKind::kUnknown;
  if (!FindName(name, g_output.target) || !FollowLinks(g_output.target, kind)) {
    return kNoHandle;
  }
  g_output.replace = kind == PathKind::kRegular;
  // A file that appeared since the look was never asked about.
  if ((g_output.replace && !replace) || !MayReplace(g_output.target.data())) {
    return kNoHandle;
  }
  const Handle handle = CreateTemporary(
      g_output.target.data(), name, NewFilePermissions(g_output.target.data()));
  if (handle == kNoHandle) {
    return kNoHandle;
  }
  if (g_output.replace && !CopyOwnerAndMode(handle, g_output.target.data())) {
    CloseFile(handle);
    RemovePending();
    return kNoHandle;
  }
  g_output.handle = handle;
  return handle;
}

CommitResult CommitOutput(Handle handle) {
  bool ok = SyncFile(handle);
  ok = CloseFile(handle) && ok;
  g_output.handle = kNoHandle;
  // From the rename on, the run is finished whatever comes: an
  // interruption after it would report a failure that did not happen, and
  // remove a name that is no longer the run's.
  HoldInterrupts();
  const char* temporary = g_output.temporary.data();
  const char* target = g_output.target.data();
  ok = ok && (g_output.replace ? RenameOver(temporary, target)
                               : RenameNew(temporary, target));
  if (!ok) {
    RemovePending();
    return kCommitFailed;
  }
  g_output.temporary[0] = '\0';
  Path directory;
  DirectoryOf(target, directory);
  return SyncDirectory(directory.data()) ? kCommitDone : kCommitUndurable;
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
