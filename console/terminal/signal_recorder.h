#pragma once

#include <csignal>
#include <vector>

namespace console::terminal {

// Catches every signal whose default action ends the process (INT, QUIT, TERM, HUP, USR1,
// USR2, ALRM, PIPE, the real-time signals and the rest: see IsStopSignal), and those that
// suspend (TSTP), resize (WINCH) or continue (CONT) the program. The handlers only note which
// signal came and wake the poll through a pipe; the program acts on them at its next look. A
// signal that was ignored when the program started stays ignored. One recorder at a time.
//
// The crash signals (SEGV, BUS, FPE, ILL, ABRT, TRAP, SYS) belong to crash_restore; when one of
// them is sent by another process, it is recorded here like any stop signal.
class SignalRecorder {
 public:
  SignalRecorder();
  ~SignalRecorder();
  SignalRecorder(const SignalRecorder&) = delete;
  SignalRecorder& operator=(const SignalRecorder&) = delete;

  // Readable after a signal came; call DrainWake whenever a poll finds it so, and look at the
  // recorded signals after that, so that no signal can be left with a byte and no flag.
  int wake_fd() const { return wake_read_; }
  void DrainWake();
  // Whether a signal waits to be taken; costs no system call.
  bool AnyRecorded() const;
  // The signals recorded since the last call, each once.
  std::vector<int> Take();

  // Stops the process as Ctrl-Z does by default; returns once it is continued.
  void StopProcess();

  // Just before an exec: from now on a stop signal restores the terminal (crash_restore) and
  // ends the process at once, by that signal, and the signal mask and the dispositions are the
  // ones the program found at start. Signals recorded before this call are still waiting to be
  // taken. Release undoes it when no exec happened. The exec itself must hold every signal back
  // (the next program starts with default actions); the next program's recorder puts back the
  // mask the course started with, passed on in kSignalMaskVariable, once its handlers stand,
  // and only then takes in what came meanwhile.
  void PrepareForExec();
  void Release();

  // Puts back the dispositions found at start; after this the signals act by default again.
  void Uninstall();

  // True for the signals whose default action ends the process, other than the crash signals,
  // SIGKILL and SIGSTOP.
  static bool IsStopSignal(int signal_number);

 private:
  int wake_read_ = -1;
  bool installed_ = false;
  sigset_t start_mask_{};
};

}  // namespace console::terminal
