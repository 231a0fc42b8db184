#include "program_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace pfx_test {

ScratchDir::ScratchDir() {
  std::string pattern =
      (fs::temp_directory_path() / "pfxshift-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  path = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  for (const auto& entry : fs::recursive_directory_iterator(path, ignored)) {
    if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add,
                      ignored);
    }
  }
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path, ignored);
}

std::string ProgramPath() {
  const char* program = std::getenv("PFXSHIFT_PROGRAM");
  return program != nullptr && *program != '\0' ? program : PFXSHIFT_BUILT;
}

namespace {

std::string EmulatorName() {
  const char* emulator = std::getenv("PFXSHIFT_EMULATOR");
  return emulator != nullptr ? fs::path(emulator).filename().string() : "";
}

// A test's preloaded library, built for the program's processor: the
// cross build's own when it names one, else the host build's.
std::string Shim(const char* variable, const char* built) {
  const char* shim = std::getenv(variable);
  return shim != nullptr && *shim != '\0' ? shim : built;
}

// In the child, before exec: preloads `library` into the program, which
// under qemu-user is the emulated process, not qemu itself.
void Preload(const std::string& library) {
  if (UnderQemuUser()) {
    setenv("QEMU_SET_ENV", ("LD_PRELOAD=" + library).c_str(), 1);
  } else {
    setenv("LD_PRELOAD", library.c_str(), 1);
  }
}

}  // namespace

bool UnderQemuUser() {
  return EmulatorName().rfind("qemu-", 0) == 0;
}

bool TestsALinuxProgram() {
  return EmulatorName().empty() || UnderQemuUser();
}

bool UnderWine() {
  return EmulatorName().rfind("wine", 0) == 0;
}

bool UnderDos() {
  return std::getenv("PFXSHIFT_DOS_LAUNCHER") != nullptr;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file.flush()) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) {
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string> ListDir(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// In the child, before exec: puts standard output where `output` says.
bool SetUpOutput(Output output) {
  switch (output) {
    case Output::kFile:
      return true;
    case Output::kClosedPipe: {
      int ends[2];
      if (pipe(ends) != 0 || dup2(ends[1], 1) < 0) {
        return false;
      }
      close(ends[0]);
      close(ends[1]);
      return true;
    }
    case Output::kFullDevice: {
      const int full = open("/dev/full", O_WRONLY);
      if (full < 0 || dup2(full, 1) < 0) {
        return false;
      }
      close(full);
      return true;
    }
    case Output::kClosed:
      return close(1) == 0;
  }
  return false;
}

// Waits until the file at `path` holds `text`, for at most half a minute.
bool WaitForText(const fs::path& path, const std::string& text) {
  for (int tries = 0; tries < 3000; ++tries) {
    if (ReadFile(path).value_or("").find(text) != std::string::npos) {
      return true;
    }
    usleep(10000);
  }
  return false;
}

// Waits for the child for at most a minute, then ends it: a program that
// hangs at the question must fail the test, not hold it up for good.
int WaitForChild(pid_t child) {
  int wait_status = 0;
  for (int tries = 0; tries < 6000; ++tries) {
    const pid_t done = waitpid(child, &wait_status, WNOHANG);
    if (done == child) {
      return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status)
                                    : 128 + WTERMSIG(wait_status);
    }
    if (done < 0 && errno != EINTR) {
      throw std::runtime_error("waitpid failed");
    }
    usleep(10000);
  }
  kill(child, SIGKILL);
  waitpid(child, &wait_status, 0);
  return -1;
}

}  // namespace

RunResult RunProgram(const fs::path& dir, const RunOptions& options) {
  ScratchDir io;  // the streams live outside the program's directory
  const fs::path in_path = io.path / "stdin";
  const fs::path out_path = io.path / "stdout";
  const fs::path err_path = io.path / "stderr";
  const fs::path held_path = io.path / "held";
  const fs::path appearing_path = io.path / "appearing";
  const fs::path calls_path = io.path / "calls";
  if (options.input) {
    WriteFile(in_path, *options.input);
  }
  if (options.appears) {
    WriteFile(appearing_path, *options.appears);
  }

  const bool other_user =
      options.as_other_user && geteuid() == 0 && TestsALinuxProgram();
  std::string program = ProgramPath();
  if (other_user) {
    // The other user runs a copy that it can reach, wherever the build is:
    // root's own home, say, is closed to every other user.
    const fs::path copy = io.path / fs::path(program).filename();
    fs::copy_file(program, copy);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    fs::permissions(io.path, fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
    program = copy.string();
  }
  std::vector<std::string> command;
  if (!EmulatorName().empty()) {
    command.push_back(std::getenv("PFXSHIFT_EMULATOR"));
  }
  command.push_back(program);
  command.insert(command.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (std::string& word : command) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  // Standard input for the cases that act at the question: a pipe kept
  // open, or a terminal.
  int keep_open[2] = {-1, -1};
  int terminal = -1;
  std::string terminal_name;
  if (options.signal_at_question != 0 && pipe(keep_open) != 0) {
    throw std::runtime_error("pipe failed");
  }
  if (options.typed) {
    terminal = posix_openpt(O_RDWR | O_NOCTTY);
    if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    terminal_name = ptsname(terminal);
  }
  if (other_user && chown(dir.c_str(), kOtherUser, kOtherUser) != 0) {
    throw std::runtime_error("chown failed");
  }

  const pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("fork failed");
  }
  if (child == 0) {
    const char* in_name = options.input ? in_path.c_str() : "/dev/null";
    if (!options.input_path.empty()) {
      in_name = options.input_path.c_str();
    }
    if (options.null_device_input && UnderDos()) {
      setenv("PFXSHIFT_DOS_INPUT", "NUL", 1);
    }
    if (options.unreadable_input) {
      in_name = io.path.c_str();
    }
    int in = -1;
    if (keep_open[0] >= 0) {
      in = keep_open[0];
      close(keep_open[1]);
    } else if (options.typed) {
      // A session of its own, with the terminal as its controlling one.
      close(terminal);
      in = setsid() < 0 ? -1 : open(terminal_name.c_str(), O_RDWR);
    } else {
      in = open(in_name, O_RDONLY);
    }
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The program must meet a gone reader as a Sysop's shell gives it one.
    signal(SIGPIPE, SIG_DFL);
    const int err = options.merged ? out
                                   : open(err_path.c_str(),
                                          O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
        dup2(err, 2) < 0 || chdir(dir.c_str()) != 0) {
      _exit(126);
    }
    for (const int fd : {in, out, err}) {
      if (fd > 2) {
        close(fd);
      }
    }
    if (!SetUpOutput(options.output) ||
        (options.closed_input && close(0) != 0)) {
      _exit(126);
    }
    // A run ended by a signal that dumps core leaves no core file among
    // the files that the tests compare.
    const rlimit no_core = {0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    if (options.file_size_limit >= 0) {
      const rlimit limit = {static_cast<rlim_t>(options.file_size_limit),
                            static_cast<rlim_t>(options.file_size_limit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        _exit(126);
      }
    }
    if (options.interrupt != 0) {
      Preload(Shim("PFXSHIFT_HOOK_SHIM", PFXSHIFT_HOOK_SHIM));
      setenv("PFXSHIFT_TEST_HELD", held_path.c_str(), 1);
    }
    if (options.appears) {
      Preload(Shim("PFXSHIFT_HOOK_SHIM", PFXSHIFT_HOOK_SHIM));
      setenv("PFXSHIFT_TEST_APPEAR", appearing_path.c_str(), 1);
    }
    if (!options.hook_at.empty()) {
      Preload(Shim("PFXSHIFT_HOOK_SHIM", PFXSHIFT_HOOK_SHIM));
      setenv("PFXSHIFT_TEST_AT", options.hook_at.c_str(), 1);
      setenv("PFXSHIFT_TEST_DO", options.hook_action.c_str(), 1);
      setenv("PFXSHIFT_TEST_CALLS", calls_path.c_str(), 1);
    }
    if (options.umask >= 0) {
      umask(static_cast<mode_t>(options.umask));
    }
    if (options.clock_after_2038) {
      Preload(Shim("PFXSHIFT_CLOCK_SHIM", PFXSHIFT_CLOCK_SHIM));
      setenv("TZ", "UTC", 1);
    }
    if (other_user && (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)) {
      _exit(126);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  if (keep_open[0] >= 0) {
    close(keep_open[0]);
  }
  const std::string question_end = "Overwrite? (y/N): ";
  if (options.signal_at_question != 0 && WaitForText(out_path, question_end)) {
    kill(child, options.signal_at_question);
  }
  if (options.typed && WaitForText(out_path, question_end)) {
    if (write(terminal, options.typed->data(), options.typed->size()) < 0) {
      throw std::runtime_error("cannot type at the terminal");
    }
  }
  std::vector<std::string> held_listing;
  if (options.interrupt != 0) {
    // The shim makes the marker file once the program is held.
    for (int tries = 0; tries < 3000 && !fs::exists(held_path); ++tries) {
      usleep(10000);
    }
    held_listing = ListDir(dir);
    kill(child, options.interrupt);
  }
  RunResult result;
  result.status = WaitForChild(child);
  if (keep_open[1] >= 0) {
    close(keep_open[1]);
  }
  if (terminal >= 0) {
    close(terminal);
  }
  result.out = ReadFile(out_path).value_or("");
  result.err = options.merged ? "" : ReadFile(err_path).value_or("");
  result.held_listing = std::move(held_listing);
  const std::string calls = ReadFile(calls_path).value_or("");
  result.hook_calls =
      static_cast<int>(std::count(calls.begin(), calls.end(), '\n'));
  return result;
}

}  // namespace pfx_test
