// Measures what the diagnostic test costs while it waits on a question with the clock, the time
// bar and the minutes left running: CPU time, bytes sent to the terminal, resident memory, and
// how soon Esc brings up the quit prompt. The program runs in a pseudo-terminal of 80 x 24 on a
// fresh copy of the shipped course.
//
//   question_wait_cost BIN_DIR COURSE_DIR [SECONDS]

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Child {
  pid_t pid = -1;
  int master = -1;
  std::string output;  // everything read so far
  long long bytes = 0;
};

Child Start(const std::string& program, const std::string& cwd) {
  struct winsize size {};
  size.ws_row = 24;
  size.ws_col = 80;
  Child child;
  child.pid = forkpty(&child.master, nullptr, nullptr, &size);
  if (child.pid < 0) {
    std::perror("forkpty");
    std::exit(2);
  }
  if (child.pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("ESCDELAY");
    unsetenv("SSH_CONNECTION");
    unsetenv("NO_COLOR");
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// Reads whatever arrives within `wait`; returns the number of bytes read.
long Pump(Child& child, std::chrono::milliseconds wait) {
  struct pollfd p {
    child.master, POLLIN, 0
  };
  if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) return 0;
  char buffer[4096];
  const ssize_t n = read(child.master, buffer, sizeof buffer);
  if (n <= 0) return 0;
  child.output.append(buffer, static_cast<std::size_t>(n));
  child.bytes += n;
  return n;
}

bool WaitFor(Child& child, std::string_view text, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  const std::size_t from = child.output.size();
  while (Clock::now() < deadline) {
    if (child.output.find(text, from) != std::string::npos) return true;
    Pump(child, std::chrono::milliseconds(5));
  }
  return child.output.find(text, from) != std::string::npos;
}

void Drain(Child& child, std::chrono::milliseconds quiet) {
  while (Pump(child, quiet) > 0) {
  }
}

void Send(Child& child, std::string_view bytes) {
  if (write(child.master, bytes.data(), bytes.size()) < 0) std::perror("write");
}

// CPU time the process has used, in nanoseconds (the scheduler's own count, finer than ticks).
long long CpuNanoseconds(pid_t pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  long long on_cpu = 0;
  schedstat >> on_cpu;
  return on_cpu;
}

long ResidentKilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

void Fail(Child& child, const char* what) {
  std::fprintf(stderr, "%s\n", what);
  kill(child.pid, SIGKILL);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s BIN_DIR COURSE_DIR [SECONDS]\n", argv[0]);
    return 2;
  }
  const std::string bin = argv[1];
  const double seconds = argc > 3 ? std::atof(argv[3]) : 20.0;
  const fs::path work =
      fs::temp_directory_path() / ("question-wait-cost-" + std::to_string(getpid()));
  fs::create_directories(work);
  for (const auto& entry : fs::directory_iterator(argv[2])) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), work / entry.path().filename());
  }

  Child child = Start(bin + "/VELKB", work.string());
  if (!WaitFor(child, "Take test", std::chrono::seconds(10))) Fail(child, "no start screen");
  Send(child, "a");
  if (!WaitFor(child, "Testing Mode", std::chrono::seconds(10))) Fail(child, "no mode screen");
  Send(child, "a");
  // The explanation pages before question 1, then the question itself.
  for (int page = 0; page < 20; ++page) {
    Drain(child, std::chrono::milliseconds(200));
    if (child.output.rfind("MINUTES LEFT") != std::string::npos &&
        child.output.rfind("MINUTES LEFT") > child.output.rfind("Hit any key")) {
      break;
    }
    Send(child, " ");
  }
  if (!WaitFor(child, "LEFT", std::chrono::seconds(5)) &&
      child.output.find("MINUTES LEFT") == std::string::npos) {
    Fail(child, "no question screen");
  }
  Drain(child, std::chrono::milliseconds(300));

  const long long bytes_before = child.bytes;
  const long long cpu_before = CpuNanoseconds(child.pid);
  const auto start = Clock::now();
  while (std::chrono::duration<double>(Clock::now() - start).count() < seconds) {
    Pump(child, std::chrono::milliseconds(100));
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu_seconds = (CpuNanoseconds(child.pid) - cpu_before) / 1e9;
  const double cpu_percent = 100.0 * cpu_seconds / elapsed;
  const double bytes_per_second = (child.bytes - bytes_before) / elapsed;
  const long rss = ResidentKilobytes(child.pid);

  double worst_ms = 0, total_ms = 0;
  const int presses = 10;
  for (int i = 0; i < presses; ++i) {
    Drain(child, std::chrono::milliseconds(150));
    const auto pressed = Clock::now();
    Send(child, "\x1b");
    if (!WaitFor(child, "Quit to main menu", std::chrono::seconds(2)))
      Fail(child, "no quit prompt");
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
    worst_ms = std::max(worst_ms, ms);
    total_ms += ms;
    Send(child, "n");
  }

  std::printf("waiting on question 1 for %.1f s:\n", elapsed);
  std::printf("  CPU              %.3f %% of one core\n", cpu_percent);
  std::printf("  sent             %.1f bytes/s\n", bytes_per_second);
  std::printf("  resident         %.1f MB\n", rss / 1024.0);
  std::printf("  Esc to prompt    %.1f ms on average, %.1f ms at worst (%d presses)\n",
              total_ms / presses, worst_ms, presses);

  kill(child.pid, SIGTERM);
  int status = 0;
  waitpid(child.pid, &status, 0);
  fs::remove_all(work);
  return 0;
}
