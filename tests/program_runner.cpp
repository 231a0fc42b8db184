#include "program_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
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

bool UnderEmulator() {
  const char* emulator = std::getenv("PFXSHIFT_EMULATOR");
  return emulator != nullptr && *emulator != '\0';
}

bool UnderWine() {
  const char* emulator = std::getenv("PFXSHIFT_EMULATOR");
  return emulator != nullptr &&
         fs::path(emulator).filename().string().find("wine") == 0;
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

}  // namespace

RunResult RunProgram(const fs::path& dir, const RunOptions& options) {
  ScratchDir io;  // the streams live outside the program's directory
  const fs::path in_path = io.path / "stdin";
  const fs::path out_path = io.path / "stdout";
  const fs::path err_path = io.path / "stderr";
  const fs::path held_path = io.path / "held";
  if (options.input) {
    WriteFile(in_path, *options.input);
  }

  std::vector<std::string> command;
  if (UnderEmulator()) {
    command.push_back(std::getenv("PFXSHIFT_EMULATOR"));
  }
  command.push_back(ProgramPath());
  command.insert(command.end(), options.args.begin(), options.args.end());
  std::vector<char*> argv;
  for (std::string& word : command) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) {
    throw std::runtime_error("fork failed");
  }
  if (child == 0) {
    const int in =
        open(options.input ? in_path.c_str() : "/dev/null", O_RDONLY);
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
    if (!SetUpOutput(options.output)) {
      _exit(126);
    }
    if (options.file_size_limit >= 0) {
      const rlimit limit = {static_cast<rlim_t>(options.file_size_limit),
                            static_cast<rlim_t>(options.file_size_limit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        _exit(126);
      }
    }
    if (options.interrupt != 0) {
      setenv("LD_PRELOAD", PFXSHIFT_HOLD_SHIM, 1);
      setenv("PFXSHIFT_TEST_HELD", held_path.c_str(), 1);
    }
    execvp(argv[0], argv.data());
    _exit(127);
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
  int wait_status = 0;
  while (waitpid(child, &wait_status, 0) < 0) {
    if (errno != EINTR) {
      throw std::runtime_error("waitpid failed");
    }
  }
  RunResult result;
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status)
                                         : 128 + WTERMSIG(wait_status);
  result.out = ReadFile(out_path).value_or("");
  result.err = options.merged ? "" : ReadFile(err_path).value_or("");
  result.held_listing = std::move(held_listing);
  return result;
}

}  // namespace pfx_test
