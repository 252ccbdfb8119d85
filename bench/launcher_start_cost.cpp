// Measures what the launcher adds to a later start: the wall time from spawning `sat-course`
// on a pseudo-terminal (a course folder already made and up to date) until a stand-in for the
// main menu that only ends has ended, beside that stand-in started alone and beside the launcher
// doing no work (--version). Runs are interleaved; medians are shown.
//
//   launcher_start_cost BIN_DIR COURSE_DIR [RUNS]

#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Microseconds from the spawn until the command has ended, its standard input and output the
// terminal; -1 when it failed.
double RunOnce(const std::vector<std::string>& argv, int terminal) {
  std::vector<char*> arguments;
  for (const std::string& a : argv) arguments.push_back(const_cast<char*>(a.c_str()));
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, terminal, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, terminal, STDOUT_FILENO);
  const auto start = std::chrono::steady_clock::now();
  pid_t child;
  const int failed =
      ::posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  ::waitpid(child, &status, 0);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::micro>(end - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: launcher_start_cost BIN_DIR COURSE_DIR [RUNS]\n");
    return 2;
  }
  const fs::path bin = argv[1];
  const std::string course = fs::absolute(argv[2]).string();
  const int runs = argc > 3 ? std::atoi(argv[3]) : 500;
  char pattern[] = "/tmp/launcher-cost-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) return 1;
  const fs::path scratch = pattern;
  // The launcher beside a stand-in for the main menu that ends at once.
  fs::create_directory(scratch / "bin");
  fs::copy_file(bin / "sat-course", scratch / "bin/sat-course");
  fs::copy_file("/bin/true", scratch / "bin/ZORIN");
  const std::string launcher = (scratch / "bin/sat-course").string();
  const std::string data = (scratch / "data").string();
  int master = -1, terminal = -1;
  if (::openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0) return 1;
  const std::vector<std::string> later_start{launcher, "--course", course, "--data", data};
  if (RunOnce(later_start, terminal) < 0) {
    std::fprintf(stderr, "launcher_start_cost: the first start failed\n");
    return 1;
  }
  const std::vector<std::vector<std::string>> commands = {
      {(scratch / "bin/ZORIN").string()}, {launcher, "--version"}, later_start};
  std::vector<std::vector<double>> times(commands.size());
  for (int run = 0; run < runs; ++run) {
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const double us = RunOnce(commands[i], terminal);
      if (us >= 0) times[i].push_back(us);
    }
    // What --version prints is read, so that the terminal's buffer never fills.
    char drain[4096];
    while (::read(master, drain, sizeof drain) == static_cast<ssize_t>(sizeof drain)) {
    }
  }
  const double alone = Median(times[0]);
  const double version = Median(times[1]);
  const double start = Median(times[2]);
  std::printf("launcher, later start over %d runs (median wall time from spawn to end):\n", runs);
  std::printf("  stand-in main menu alone            %7.0f us\n", alone);
  std::printf("  sat-course --version                %7.0f us\n", version);
  std::printf("  sat-course starting the stand-in    %7.0f us  (%+.0f us over the stand-in)\n",
              start, start - alone);
  fs::remove_all(scratch);
  return 0;
}
