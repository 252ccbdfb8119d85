#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pty {

using Duration = std::chrono::milliseconds;

struct StartOptions {
  std::vector<std::string> argv;         // the first is the path of the program to run
  std::string directory;                 // the program's current directory
  std::vector<std::string> environment;  // NAME=value: the child's whole environment
  int rows = 24;
  int cols = 80;
  std::optional<termios> settings;  // the terminal's settings; a fresh terminal's without
  bool ignore_hangup = false;       // as under nohup
  // The program runs as the foreground job of a small stand-in for a shell, so that Ctrl-Z
  // stops it for real: the stand-in takes the terminal back and reports the stop, and on
  // Continue() hands the terminal back and continues the job.
  bool job_control = false;
};

// A program started in a pseudo-terminal of its own for a test or a benchmark. It never
// leaves a core file. Whatever still runs when the object goes is killed and reaped.
class PtyChild {
 public:
  explicit PtyChild(const StartOptions& options);
  ~PtyChild();
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  // Bytes as the keyboard sends them. Bounded in time, so that a program that never reads its
  // keyboard cannot stall the caller; once the terminal has closed, the bytes are dropped.
  void Write(std::string_view bytes);
  // What the program wrote: all there is once the first bytes arrive within `wait`; empty
  // when none did. After the far end has closed, it only waits.
  std::string Read(Duration wait);
  // Whatever is left in the terminal's buffer, without waiting.
  std::string Drain();
  // Every process has closed the terminal (or Hang closed our end).
  bool output_closed() const { return output_closed_; }

  // The wait status of the process the terminal was started with, once it has ended.
  std::optional<int> Reap(bool block = false);
  std::optional<int> wait_status() const { return status_; }
  bool running() const { return !status_.has_value(); }

  // To the program itself (not to the stand-in shell around it).
  void Signal(int signal_number);
  void Resize(int rows, int cols);
  // Closes our end of the terminal, as when its window is closed.
  void Hang();
  // The terminal's settings (both ends of a pseudo-terminal share them).
  termios Settings() const;

  // The process the terminal was started with: the program, or the stand-in shell.
  pid_t leader() const { return leader_; }
  pid_t program_pid() const { return program_pid_; }

  // With job control: whether the stand-in has reported a stop (without waiting), and the
  // order to continue the stopped job.
  bool StopReported();
  void Continue();

 private:
  pid_t leader_ = -1;
  pid_t program_pid_ = -1;
  int master_ = -1;
  int stop_reports_ = -1;
  int continue_orders_ = -1;
  bool output_closed_ = false;
  std::optional<int> status_;
};

// A wait status as a shell reports it: the exit code, or 128 plus the signal number.
int ShellStatus(int wait_status);

}  // namespace pty
