#include "console/terminal/signal_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "console/terminal/crash_restore.h"
#include "console/terminal/handed_over_state.h"
#include "console/wake_up_path.h"

namespace console::terminal {
namespace {

// Those whose default action ends the process, other than the crash signals.
constexpr int kFixedStopSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGTERM,   SIGUSR1, SIGUSR2, SIGPIPE,
    SIGALRM,   SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int kControlSignals[] = {SIGTSTP, SIGWINCH, SIGCONT};

// What the handler may touch: plain flags and the pipe's write end.
std::array<std::atomic<int>, NSIG> g_recorded{};
std::atomic<int> g_any_recorded{0};
std::atomic<int> g_wake_write{-1};
// Set for the last moments before an exec: a stop signal then ends the process at once.
std::atomic<int> g_exec_window{0};
std::array<struct sigaction, NSIG> g_previous{};
std::array<bool, NSIG> g_handled{};

void EndNowBy(int signal_number) {
  crash_restore::RestoreNow();
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  ::sigaction(signal_number, &by_default, nullptr);
  // Blocked while this handler runs: it arrives, under the default action, once it returns.
  ::raise(signal_number);
}

extern "C" void RecordSignal(int signal_number) {
  const int saved_errno = errno;
  const bool stop =
      SignalRecorder::IsStopSignal(signal_number) || crash_restore::IsCrashSignal(signal_number);
  if (stop && g_exec_window.load() != 0) {
    EndNowBy(signal_number);
  } else {
    g_recorded[signal_number].store(1);
    g_any_recorded.store(1);
    const int fd = g_wake_write.load();
    if (fd >= 0) {
      const char byte = 1;
      [[maybe_unused]] const ssize_t ignored = ::write(fd, &byte, 1);
    }
  }
  errno = saved_errno;
}

std::vector<int> RecordedSignals() {
  std::vector<int> all(std::begin(kFixedStopSignals), std::end(kFixedStopSignals));
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) all.push_back(s);
  all.insert(all.end(), std::begin(kControlSignals), std::end(kControlSignals));
  return all;
}

const std::vector<int>& Recorded() {
  static const std::vector<int> all = RecordedSignals();
  return all;
}

// WINCH and CONT are caught even where the program found them ignored: the program must
// redraw after either.
bool MayBeIgnoredAtStart(int signal_number) {
  return signal_number != SIGWINCH && signal_number != SIGCONT;
}

sigset_t RecordedSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : Recorded()) sigaddset(&set, s);
  return set;
}

void SetHandler(int signal_number, struct sigaction* previous = nullptr) {
  struct sigaction record {};
  record.sa_handler = RecordSignal;
  sigemptyset(&record.sa_mask);
  record.sa_flags = SA_RESTART | SA_ONSTACK;
  ::sigaction(signal_number, &record, previous);
}

}  // namespace

bool SignalRecorder::IsStopSignal(int signal_number) {
  for (const int s : kFixedStopSignals) {
    if (s == signal_number) return true;
  }
  return signal_number >= SIGRTMIN && signal_number <= SIGRTMAX;
}

SignalRecorder::SignalRecorder() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for signals");
  wake_read_ = fds[0];
  g_wake_write.store(fds[1]);
  // Held back while the handlers are set: each is set with one call that also tells what it
  // replaces, and one found ignored is put back before a signal can reach the handler (setting
  // a signal ignored discards it where it waits).
  const sigset_t recorded = RecordedSet();
  ::sigprocmask(SIG_BLOCK, &recorded, &start_mask_);
  // After a hand-over the signals were held back across the exec; the mask to go back to is
  // the one the course was started with.
  if (const char* passed_on = std::getenv(kSignalMaskVariable)) {
    if (const std::optional<sigset_t> mask = DecodeSignalMask(passed_on)) start_mask_ = *mask;
    ::unsetenv(kSignalMaskVariable);
  }

  g_any_recorded.store(0);
  g_exec_window.store(0);
  for (const int s : Recorded()) {
    g_recorded[s].store(0);
    SetHandler(s, &g_previous[s]);
    g_handled[s] = !(MayBeIgnoredAtStart(s) && g_previous[s].sa_handler == SIG_IGN);
    if (!g_handled[s]) ::sigaction(s, &g_previous[s], nullptr);
  }
  crash_restore::SetSentSignalHook(RecordSignal);
  installed_ = true;
  // The handlers stand: the mask the course started with, and whatever it was, the signals
  // recorded come through; one held back across a hand-over's exec is recorded now.
  ::sigprocmask(SIG_SETMASK, &start_mask_, nullptr);
  Release();
}

SignalRecorder::~SignalRecorder() {
  Uninstall();
  const int write_end = g_wake_write.exchange(-1);
  if (write_end >= 0) ::close(write_end);
  if (wake_read_ >= 0) ::close(wake_read_);
}

void SignalRecorder::Uninstall() {
  if (!installed_) return;
  installed_ = false;
  crash_restore::SetSentSignalHook(nullptr);
  for (const int s : Recorded()) {
    if (g_handled[s]) ::sigaction(s, &g_previous[s], nullptr);
    g_handled[s] = false;
  }
  Release();
}

void SignalRecorder::DrainWake() {
  char buffer[64];
  while (::read(wake_read_, buffer, sizeof buffer) > 0) {
  }
}

COURSE_WAKE_UP_PATH bool SignalRecorder::AnyRecorded() const {
  return g_any_recorded.load() != 0;
}

std::vector<int> SignalRecorder::Take() {
  // Cleared before the flags are read: a signal coming meanwhile sets it again.
  g_any_recorded.store(0);
  std::vector<int> taken;
  for (int s = 1; s < NSIG; ++s) {
    if (g_recorded[s].exchange(0) != 0) taken.push_back(s);
  }
  return taken;
}

void SignalRecorder::StopProcess() {
  struct sigaction stop_by_default {};
  stop_by_default.sa_handler = SIG_DFL;
  sigemptyset(&stop_by_default.sa_mask);
  struct sigaction mine {};
  ::sigaction(SIGTSTP, &stop_by_default, &mine);
  sigset_t only_tstp;
  sigemptyset(&only_tstp);
  sigaddset(&only_tstp, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &only_tstp, nullptr);
  ::raise(SIGTSTP);
  // Here again after SIGCONT.
  ::sigaction(SIGTSTP, &mine, nullptr);
}

void SignalRecorder::PrepareForExec() {
  g_exec_window.store(1);
  // An exec turns every caught signal to its default action; only those the program found
  // ignored and catches all the same need to be set back.
  for (const int s : kControlSignals) {
    if (g_handled[s] && g_previous[s].sa_handler == SIG_IGN)
      ::sigaction(s, &g_previous[s], nullptr);
  }
  // A stop signal held back until now arrives here and ends the process.
  ::sigprocmask(SIG_SETMASK, &start_mask_, nullptr);
  // For the next program, which gets every signal held back across the exec itself (see
  // ExecLauncher) and puts this mask back once its own handlers stand.
  ::setenv(kSignalMaskVariable, EncodeSignalMask(start_mask_).c_str(), 1);
}

void SignalRecorder::Release() {
  if (g_exec_window.exchange(0) != 0) {
    ::unsetenv(kSignalMaskVariable);
    if (installed_) {
      for (const int s : kControlSignals) {
        if (g_handled[s]) SetHandler(s);
      }
    }
  }
  const sigset_t set = RecordedSet();
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace console::terminal
