// Runs the built program as a Sysop would: in a directory of its own, with
// chosen standard input, capturing standard output and standard error.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pfx_test {

// Where the program's standard output goes.
enum class Output {
  kFile,        // a file, read back into RunResult::out
  kClosedPipe,  // a pipe whose reader has gone
  kFullDevice,  // /dev/full: every write fails
  kClosed,      // no standard output at all
};

struct RunOptions {
  std::vector<std::string> args;
  std::optional<std::string> input;  // standard input; none: /dev/null
  bool merged = false;               // standard output and error into one file
  long long file_size_limit = -1;    // RLIMIT_FSIZE in bytes; -1: none
  // When not 0: hold the program in its first fsync (the output's) and
  // send it this signal there, from outside, as a Sysop's Ctrl-C would.
  int interrupt = 0;
  // The clock stands at 2040-01-01 00:00:00 UTC, past the year 2038 that
  // a 32-bit time ends in.
  bool clock_after_2038 = false;
  Output output = Output::kFile;
  // When not 0: sent to the program once it has shown the overwrite
  // question, while standard input, a pipe, stays open and empty: a Sysop's
  // Ctrl-C at the question, as a terminal or Wine's console delivers it.
  int signal_at_question = 0;
  // Typed at a terminal once the question has been shown: standard input
  // is then a pseudo-terminal, whose line discipline turns a Ctrl-C into a
  // SIGINT for the program.
  std::optional<std::string> typed;
  bool unreadable_input = false;  // standard input a directory: reads fail
  bool closed_input = false;      // no standard input at all
  // When set: a CALLSCRN.CFG holding these bytes appears in the program's
  // directory while it flushes its new file to the disk, as another
  // program could make one during the run.
  std::optional<std::string> appears;
  // Run by root: the program runs as the user nobody, who is given the
  // directory, so that permission bits count as for any other user.
  bool as_other_user = false;
  // When set: at the first call of this C library function (fsync, fchown
  // or unlink, for unlink and unlinkat), the program first runs `hook_action`
  // with sh, $PPID being the program, as another user or the Sysop could act
  // meanwhile; RunResult::hook_calls counts the calls of it.
  std::string hook_at;
  std::string hook_action;
  int umask = -1;  // the program's umask; -1: the test's
  // Standard input from this file or device, such as /dev/zero.
  std::string input_path;
  // Standard input the null device: /dev/null, or on DOS its NUL device.
  bool null_device_input = false;
};

struct RunResult {
  std::string out;  // standard output; everything when merged
  std::string err;
  int status = -1;  // exit status, or 128 + signal number
  // With RunOptions::interrupt: the names in the program's directory while
  // it was held, before the signal.
  std::vector<std::string> held_listing;
  int hook_calls = 0;  // with RunOptions::hook_at
};

// A fresh temporary directory, removed with everything in it on
// destruction (permissions restored first).
struct ScratchDir {
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::filesystem::path path;
};

// The program under test: $PFXSHIFT_PROGRAM, else the one built here.
std::string ProgramPath();

// True when the program under test is a Linux program, run here or under
// qemu-user; false for another system's (Windows', DOS's), run under its
// emulator ($PFXSHIFT_EMULATOR, such as wine), where tests of Linux
// file-system behaviour do not apply.
bool TestsALinuxProgram();

// True when the program is Linux's for another processor, run under
// qemu-user ($PFXSHIFT_EMULATOR, such as qemu-arm): Linux's tests apply,
// but a library can be preloaded only if it is built for that processor.
bool UnderQemuUser();

// True when that emulator is Wine: the program is the Windows one.
bool UnderWine();

// True when the program is the DOS one, run under DOSBox or MS-DOS.
bool UnderDos();

// The user that RunOptions::as_other_user runs the program as.
inline constexpr unsigned kOtherUser = 65534;

// Runs the program with `dir` as its working directory.
RunResult RunProgram(const std::filesystem::path& dir,
                     const RunOptions& options);

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Names in `dir`, sorted.
std::vector<std::string> ListDir(const std::filesystem::path& dir);

}  // namespace pfx_test
