// Times whole runs of pfxshift on the example input, from starting the
// process to its end, as a Sysop's batch file or the BBS would start it:
// for a program this small that is mostly the start-up, the dynamic
// loader's work included. Each program named on the command line is timed
// in turn (default: the one built here), so that two builds compare:
//   startup_bench [BENCHMARK_FLAGS] [PROGRAM...]
// The runs take place in /dev/shm where there is one (else $TMPDIR), so
// that flushing CALLSCRN.CFG to a disk does not drown the start-up. With
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true
// the programs' repetitions take turns.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

void RunOnce(benchmark::State& state, const std::string& program) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  for (auto _ : state) {
    // A fresh run each time: no existing file, so no question is asked.
    std::remove("CALLSCRN.CFG");
    pid_t child = 0;
    int status = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv, environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      state.SkipWithError("the program did not run to its end");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<std::string> programs(argv + 1, argv + argc);
  if (programs.empty()) {
    programs.push_back(PFXSHIFT_BUILT);
  }
  for (std::string& program : programs) {
    program = fs::absolute(program).string();
  }
  std::error_code error;
  const fs::path memory = "/dev/shm";
  const fs::path base =
      fs::is_directory(memory, error) ? memory : fs::temp_directory_path();
  const fs::path scratch =
      base / ("pfxshift-startup-" + std::to_string(getpid()));
  fs::create_directory(scratch);
  fs::copy_file(PFXSHIFT_EXAMPLE, scratch / "PREFIXES.TXT");
  fs::current_path(scratch);
  for (const std::string& program : programs) {
    benchmark::RegisterBenchmark(("Run/" + program).c_str(), RunOnce, program)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::current_path(base);
  fs::remove_all(scratch);
  return 0;
}
