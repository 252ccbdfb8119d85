#pragma once

#include <csignal>
#include <vector>

namespace console::terminal {

// Catches the signals that end (INT, QUIT, TERM, HUP), suspend (TSTP), resize (WINCH) or
// continue (CONT) the program. The handlers only note which signal came and wake the poll
// through a pipe; the program acts on them at its next look. A signal that was ignored when
// the program started stays ignored. One recorder at a time.
class SignalRecorder {
 public:
  SignalRecorder();
  ~SignalRecorder();
  SignalRecorder(const SignalRecorder&) = delete;
  SignalRecorder& operator=(const SignalRecorder&) = delete;

  // Readable while signals wait to be taken.
  int wake_fd() const { return wake_read_; }
  // Whether a signal waits to be taken; costs no system call.
  bool AnyRecorded() const;
  // The signals recorded since the last call, each once.
  std::vector<int> Take();

  // Stops the process as Ctrl-Z does by default; returns once it is continued.
  void StopProcess();

  // Blocks the recorded signals so that one arriving now stays pending through an exec, for
  // the next program to receive; Release undoes it if no exec happened.
  void HoldForHandOver();
  void Release();

  // Puts back the dispositions found at start; after this the signals act by default again.
  void Uninstall();

 private:
  int wake_read_ = -1;
  bool installed_ = false;
};

}  // namespace console::terminal
