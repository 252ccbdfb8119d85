// Measures how promptly a tone starts and how promptly the program goes on after it, through the
// terminal console as the programs use it, with ALSA's default device a file plugin writing to a
// named pipe: the first samples reaching the pipe mark when the device was given the tone. The
// tones are played by this same program started again in a pseudo-terminal, which writes when
// it asked for each tone and when it went on into a report file.
//
//   sound_timing [ROUNDS]

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/terminal/terminal_backend.h"
#include "tests/pty/child_environment.h"
#include "tests/pty/pty_child.h"

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What the program under measure reports for each tone: when it asked for it and when it went
// on, readings of the monotonic clock, which the two processes share. The last report is the
// buzz of a hundred short tones.
struct Report {
  double called = 0;
  double went_on = 0;
};

constexpr double kToneTicks = 6;  // 330 ms: long enough to pass the file plugin's own buffer
constexpr double kToneSeconds = kToneTicks / console::Console::kTicksPerSecond;

// Makes this program the player in the pseudo-terminal: --play ROUNDS REPORT_FILE.
constexpr const char* kPlayArgument = "--play";

int PlayTones(int rounds, const char* report_path) {
  const int report_fd = open(report_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (report_fd < 0) return 3;
  console::terminal::TerminalBackend backend;
  for (int i = 0; i < rounds; ++i) {
    Report r;
    r.called = Now();
    backend.PlayTone(50, kToneTicks);
    r.went_on = Now();
    if (write(report_fd, &r, sizeof r) != sizeof r) return 3;
    // A pause, so that each tone starts on a device that has run dry.
    backend.NextKey(0.05);
  }
  Report buzz;
  buzz.called = Now();
  for (int i = 0; i < 100; ++i) backend.PlayTone(50, 0.1);
  buzz.went_on = Now();
  if (write(report_fd, &buzz, sizeof buzz) != sizeof buzz) return 3;
  backend.Restore();
  return close(report_fd) == 0 ? 0 : 3;
}

std::vector<Report> ReadReports(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<Report> reports(bytes.size() / sizeof(Report));
  std::memcpy(reports.data(), bytes.data(), reports.size() * sizeof(Report));
  return reports;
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
  if (argc == 4 && std::strcmp(argv[1], kPlayArgument) == 0) {
    return PlayTones(std::atoi(argv[2]), argv[3]);
  }
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  char dir_template[] = "/tmp/sound-timing-XXXXXX";
  const std::string dir = mkdtemp(dir_template);
  const std::string pipe_path = dir + "/played";
  const std::string config_path = dir + "/asound.conf";
  const std::string report_path = dir + "/reports";
  if (mkfifo(pipe_path.c_str(), 0600) != 0) return 2;
  std::ofstream(config_path) << "pcm.!default { type file slave.pcm { type null } file \""
                             << pipe_path << "\" format \"raw\" }\n";
  // Open for reading first: the device's open would otherwise wait for a reader.
  const int samples = open(pipe_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (samples < 0) return 2;

  pty::StartOptions options;
  options.argv = {std::filesystem::read_symlink("/proc/self/exe").string(), kPlayArgument,
                  std::to_string(rounds), report_path};
  options.directory = dir;
  options.environment = pty::PlainTerminalEnvironment(
      "xterm-256color", {{"COURSE_SOUND", "audio"}, {"ALSA_CONFIG_PATH", config_path}});
  pty::PtyChild player(options);

  // The first samples of each tone: the first bytes after a quiet pipe. The pipe is watched
  // alone, so that its bytes are timed as they come; the terminal is emptied between them.
  std::vector<double> arrivals;
  double last_bytes = -1;
  double last_heard = Now();
  while (!player.Reap().has_value() && Now() - last_heard < 5) {
    pollfd watched{samples, POLLIN, 0};
    if (poll(&watched, 1, 20) > 0 && (watched.revents & POLLIN)) {
      char buffer[65536];
      const double at = Now();
      if (read(samples, buffer, sizeof buffer) > 0) {
        if (last_bytes < 0 || at - last_bytes > 0.03) arrivals.push_back(at);
        last_bytes = at;
        last_heard = at;
      }
    }
    if (!player.Drain().empty()) last_heard = Now();
  }
  close(samples);
  const std::vector<Report> got = ReadReports(report_path);
  std::filesystem::remove_all(dir);
  if (!player.wait_status() || got.size() != static_cast<std::size_t>(rounds) + 1 ||
      arrivals.size() < got.size()) {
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
  // The device is opened by the first tone of a program.
  std::printf("  of it the first tone, which opens the device: %.2f ms\n",
              to_first_sample.front() * 1e3);
  std::printf(
      "  tone end to the program going on: %.2f ms on average, %.2f ms at worst (goal <= 5 ms)\n",
      end.mean * 1e3, end.worst * 1e3);
  std::printf("  100 tones of 0.1 tick: %.1f ms in all (their length: %.1f ms)\n",
              (buzz.went_on - buzz.called) * 1e3,
              100 * 0.1 / console::Console::kTicksPerSecond * 1e3);
  return 0;
}
