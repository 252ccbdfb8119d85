#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace program::testing {

// A program run on a pseudo-terminal for a test: its output is collected, keys are typed into
// it, and the terminal's settings can be read at any time. With `job_control` it runs as the
// foreground job of a small stand-in for a shell, so that Ctrl-Z stops it for real; the shell
// reports the stop and continues the job, in the foreground again, on Continue().
class PtyProgram {
 public:
  struct Options {
    std::string program;
    std::string directory;  // the program's current directory
    std::vector<std::string> environment;
    termios settings{};
    int rows = 25;
    int cols = 80;
    bool job_control = false;
    bool ignore_hangup = false;  // as under nohup
  };

  explicit PtyProgram(const Options& options);
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // The settings of a fresh pseudo-terminal with a few marks of a student's own, which nothing
  // would set by chance.
  static termios StudentSettings();
  // The settings as text, for comparing and for failure messages.
  static std::string Describe(const termios& settings);

  void Type(std::string_view bytes);
  void Resize(int rows, int cols);
  void Signal(int signal_number);
  // Closes the terminal's far end, as when its window is closed.
  void Hang();

  // Collects output until `done` holds or `seconds` have passed; returns whether it held.
  bool Until(const std::function<bool()>& done, double seconds);
  void Pump(double seconds) {
    Until([] { return false; }, seconds);
  }

  // The process's wait status once it has ended within `seconds`.
  std::optional<int> WaitForEnd(double seconds);
  // Reads whatever the program left in the terminal's buffer.
  void DrainOutput();
  // With job control: waits for the shell to report a stop, or continues the job.
  bool WaitForStop(double seconds);
  void Continue();

  termios Settings() const;
  const std::string& output() const { return output_; }
  pid_t pid() const { return program_pid_; }
  // CPU seconds the program has used so far.
  double CpuSeconds() const;

 private:
  pid_t leader_ = -1;       // the process forkpty made: the program, or the stand-in shell
  pid_t program_pid_ = -1;  // the program itself
  int master_ = -1;
  int stop_reports_ = -1;
  int continue_orders_ = -1;
  std::string output_;
  std::optional<int> status_;
};

}  // namespace program::testing
