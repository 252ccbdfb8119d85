#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/colors.h"
#include "tests/e2e/terminal_screen.h"
#include "tests/pty/child_environment.h"
#include "tests/pty/pty_child.h"

namespace e2e {

using Duration = std::chrono::milliseconds;
// Long enough for a program built with the sanitizers to start on a busy machine; a wait that
// succeeds returns as soon as it can, so only a failing test takes this long.
inline constexpr Duration kDefaultTimeout{15000};
// How long the screen must stay unchanged before it counts as settled.
inline constexpr Duration kDefaultQuiet{300};

struct PtyOptions {
  int rows = 24;
  int cols = 80;
  std::string term = "xterm-256color";
  // Set in the child's environment after the defaults; an empty value removes the variable.
  pty::EnvironmentChanges env;
  // The terminal answers the keyboard-flags query (CSI ? u) before the device attributes, as
  // one with the progressive keyboard protocol does; libvterm answers only the second.
  bool keyboard_protocol = false;
  // The program runs as the foreground job of a stand-in for a shell, so that Ctrl-Z stops it.
  bool job_control = false;

  static PtyOptions Sized(int rows, int cols) {
    PtyOptions options;
    options.rows = rows;
    options.cols = cols;
    return options;
  }
};

// A command with its arguments; the first is the path of the program to run.
struct Command {
  std::vector<std::string> argv;
};

// One program run in a pseudo-terminal of its own, its output read back through a terminal
// emulator. The child gets TERM from the options, a UTF-8 locale, COURSE_SOUND=bell, and none of
// LINES, COLUMNS, NO_COLOR, ESCDELAY or the SSH variables, so it sees a plain local terminal of
// the given size.
// Every wait has a deadline: on timeout it fails with what the screen shows. Whatever still runs
// when the session goes is killed.
class PtySession {
 public:
  PtySession(const std::string& program, const std::string& cwd, PtyOptions options = {});
  PtySession(const Command& command, const std::string& cwd, PtyOptions options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Bytes as the keyboard of the terminal sends them ("a", "\x1b", "\x1b[A", "\r").
  void Send(std::string_view bytes);
  // A key as the terminal encodes it in the modes the program has set.
  void PressKey(VTermKey key);

  testing::AssertionResult WaitForText(int row, int col, std::string_view text,
                                       Duration timeout = kDefaultTimeout);
  testing::AssertionResult WaitForTextAnywhere(std::string_view text,
                                               Duration timeout = kDefaultTimeout);
  testing::AssertionResult WaitUntil(const std::function<bool(const TerminalScreen&)>& done,
                                     std::string_view what, Duration timeout = kDefaultTimeout);
  // Until the program has written nothing for `quiet`.
  testing::AssertionResult WaitForQuiet(Duration quiet = kDefaultQuiet,
                                        Duration timeout = kDefaultTimeout);
  // Until the process has ended and all it wrote is read.
  testing::AssertionResult WaitForExit(Duration timeout = kDefaultTimeout);

  bool running() const { return !status_.has_value(); }
  // The exit code, or 128 plus the signal number for a process killed by a signal.
  std::optional<int> exit_status() const { return status_; }
  pid_t pid() const { return child_->leader(); }
  // The terminal's settings now (also after the program has ended).
  termios Settings() const { return child_->Settings(); }
  // Sends a signal to the process the session started, while it runs.
  void Signal(int signal_number);
  // Closes the terminal's far end, as when its window is closed; nothing more is read.
  void Hang();
  // With job control: until the program has stopped, and then continuing it as `fg` does.
  testing::AssertionResult WaitForStop(Duration timeout = kDefaultTimeout);
  void Continue();

  const TerminalScreen& screen() const { return screen_; }
  // Every byte the program has written so far, as the terminal received it.
  const std::string& output() const { return output_; }
  ScreenCell CellAt(int row, int col) const { return screen_.CellAt(row, col); }
  console::ColorPair ColorAt(int row, int col) const { return screen_.CellAt(row, col).Colors(); }
  std::string TextAt(int row, int col, int length) const {
    return screen_.TextAt(row, col, length);
  }
  std::string RowText(int row) const { return screen_.RowText(row); }
  ScreenSnapshot Snapshot() const { return screen_.Snapshot(); }
  std::string Dump() const { return screen_.Dump(); }

 private:
  void Start(const Command& command, const std::string& cwd, const PtyOptions& options);
  // Reads what is there, waiting at most `wait` for the first bytes; true when any came.
  bool Pump(Duration wait);
  void Reap();

  TerminalScreen screen_;
  std::string output_;
  std::unique_ptr<pty::PtyChild> child_;
  std::optional<int> status_;
  bool keyboard_protocol_ = false;
};

}  // namespace e2e
