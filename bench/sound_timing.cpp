// Measures how promptly a tone starts and how promptly the program goes on after it, through the
// terminal console as the programs use it, with ALSA's default device a file plugin writing to a
// named pipe: the first samples reaching the pipe mark when the device was given the tone.
//
//   sound_timing [ROUNDS]

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/terminal/terminal_backend.h"

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What the program under measure reports for each tone: when it asked for it and when it went
// on. The last report is the buzz of a hundred short tones.
struct Report {
  double called = 0;
  double went_on = 0;
};

constexpr double kToneTicks = 6;  // 330 ms: long enough to pass the file plugin's own buffer
constexpr double kToneSeconds = kToneTicks / console::Console::kTicksPerSecond;

[[noreturn]] void RunTones(int rounds, int report_fd) {
  console::terminal::TerminalBackend backend;
  for (int i = 0; i < rounds; ++i) {
    Report r;
    r.called = Now();
    backend.PlayTone(50, kToneTicks);
    r.went_on = Now();
    if (write(report_fd, &r, sizeof r) != sizeof r) _exit(3);
    // A pause, so that each tone starts on a device that has run dry.
    backend.NextKey(0.05);
  }
  Report buzz;
  buzz.called = Now();
  for (int i = 0; i < 100; ++i) backend.PlayTone(50, 0.1);
  buzz.went_on = Now();
  if (write(report_fd, &buzz, sizeof buzz) != sizeof buzz) _exit(3);
  backend.Restore();
  _exit(0);
}

struct Figures {
  double mean = 0;
  double worst = 0;
};

Figures Of(const std::vector<double>& values) {
  Figures f;
  for (const double v : values) f.mean += v / static_cast<double>(values.size());
  f.worst = *std::max_element(values.begin(), values.end());
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  char dir_template[] = "/tmp/sound-timing-XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  const std::string pipe_path = dir + "/played";
  const std::string config_path = dir + "/asound.conf";
  if (mkfifo(pipe_path.c_str(), 0600) != 0) return 2;
  std::ofstream(config_path) << "pcm.!default { type file slave.pcm { type null } file \""
                             << pipe_path << "\" format \"raw\" }\n";
  // Open for reading first: the device's open would otherwise wait for a reader.
  const int samples = open(pipe_path.c_str(), O_RDONLY | O_NONBLOCK);
  int reports[2];
  if (samples < 0 || pipe(reports) != 0) return 2;

  setenv("COURSE_SOUND", "audio", 1);
  setenv("ALSA_CONFIG_PATH", config_path.c_str(), 1);
  setenv("TERM", "xterm-256color", 1);
  struct winsize size {};
  size.ws_row = 24;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) return 2;
  if (pid == 0) {
    close(reports[0]);
    RunTones(rounds, reports[1]);
  }
  close(reports[1]);

  // The first samples of each tone: the first bytes after a quiet pipe.
  std::vector<double> arrivals;
  std::vector<Report> got;
  double last_bytes = -1;
  bool reports_open = true;
  while (reports_open) {
    pollfd watched[3] = {{master, POLLIN, 0}, {samples, POLLIN, 0}, {reports[0], POLLIN, 0}};
    if (poll(watched, 3, 5000) <= 0) break;
    char buffer[65536];
    if (watched[0].revents & (POLLIN | POLLHUP)) {
      if (read(master, buffer, sizeof buffer) <= 0) watched[0].fd = -1;
    }
    if (watched[1].revents & POLLIN) {
      const double at = Now();
      if (read(samples, buffer, sizeof buffer) > 0) {
        if (last_bytes < 0 || at - last_bytes > 0.03) arrivals.push_back(at);
        last_bytes = at;
      }
    }
    if (watched[2].revents & (POLLIN | POLLHUP)) {
      Report r;
      const ssize_t n = read(reports[0], &r, sizeof r);
      if (n == sizeof r) {
        got.push_back(r);
      } else {
        reports_open = false;
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::remove(pipe_path.c_str());
  std::remove(config_path.c_str());
  rmdir(dir.c_str());
  if (got.size() != static_cast<std::size_t>(rounds) + 1 || arrivals.size() < got.size()) {
    std::fprintf(stderr, "sound_timing: %zu reports, %zu tones seen\n", got.size(),
                 arrivals.size());
    return 1;
  }

  std::vector<double> to_first_sample;
  std::vector<double> end_to_going_on;
  for (int i = 0; i < rounds; ++i) {
    to_first_sample.push_back(arrivals[i] - got[i].called);
    end_to_going_on.push_back(got[i].went_on - (arrivals[i] + kToneSeconds));
  }
  const Figures first = Of(to_first_sample);
  const Figures end = Of(end_to_going_on);
  const Report& buzz = got.back();
  std::printf("sound, %d tones of 330 ms through the terminal console and ALSA:\n", rounds);
  std::printf("  call to first sample: %.2f ms on average, %.2f ms at worst (goal <= 10 ms)\n",
              first.mean * 1e3, first.worst * 1e3);
  std::printf(
      "  tone end to the program going on: %.2f ms on average, %.2f ms at worst (goal <= 5 ms)\n",
      end.mean * 1e3, end.worst * 1e3);
  std::printf("  100 tones of 0.1 tick: %.1f ms in all (their length: %.1f ms)\n",
              (buzz.went_on - buzz.called) * 1e3,
              100 * 0.1 / console::Console::kTicksPerSecond * 1e3);
  return 0;
}
