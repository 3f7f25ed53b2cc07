#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

// Timing the benchmarks against the tools a user would compare them with
// (grep, cp, sync), run as their own processes.
namespace bench {

inline double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The best of several timings: the machine is shared, so the others measure
// whatever else ran at the time.
struct Best {
  double seconds = 1e300;
  double Add(double s) {
    if (s >= 0 && s < seconds) seconds = s;
    return s;
  }
};

// What a command cost: its wall time in seconds (-1 when it did not run or
// failed) and its peak resident memory.
struct CommandRun {
  double seconds = -1;
  long peakKiB = 0;
};

// Runs a command line with its output and its notes thrown away; fails when
// it exits above maxExitStatus (grep -c says 1 when it counts nothing).
inline CommandRun MeasureCommand(std::vector<std::string> args, int maxExitStatus = 0) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int status = 0;
  rusage usage{};
  const bool ran = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                   ::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status) && WEXITSTATUS(status) <= maxExitStatus;
  const double seconds = Seconds(start);
  posix_spawn_file_actions_destroy(&actions);
  if (!ran) return {};
  return {seconds, usage.ru_maxrss};
}

// The wall time of a command as MeasureCommand runs it, or -1.
inline double RunCommand(std::vector<std::string> args, int maxExitStatus = 0) {
  return MeasureCommand(std::move(args), maxExitStatus).seconds;
}

}  // namespace bench
