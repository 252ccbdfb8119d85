#include "console/terminal/signal_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <stdexcept>

namespace console::terminal {
namespace {

constexpr std::array<int, 7> kRecordedSignals = {SIGINT,  SIGQUIT,  SIGTERM, SIGHUP,
                                                 SIGTSTP, SIGWINCH, SIGCONT};

// What the handler may touch: plain flags and the pipe's write end.
std::array<std::atomic<int>, NSIG> g_recorded{};
std::atomic<int> g_wake_write{-1};
std::array<struct sigaction, NSIG> g_previous{};
std::array<bool, NSIG> g_handled{};

extern "C" void RecordSignal(int signal_number) {
  const int saved_errno = errno;
  g_recorded[signal_number].store(1);
  const int fd = g_wake_write.load();
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(fd, &byte, 1);
  }
  errno = saved_errno;
}

bool MayBeIgnoredAtStart(int signal_number) {
  return signal_number != SIGWINCH && signal_number != SIGCONT;
}

sigset_t RecordedSet() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kRecordedSignals) sigaddset(&set, s);
  return set;
}

}  // namespace

SignalRecorder::SignalRecorder() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for signals");
  wake_read_ = fds[0];
  g_wake_write.store(fds[1]);

  struct sigaction record {};
  record.sa_handler = RecordSignal;
  sigemptyset(&record.sa_mask);
  record.sa_flags = SA_RESTART;
  for (const int s : kRecordedSignals) {
    g_recorded[s].store(0);
    ::sigaction(s, nullptr, &g_previous[s]);
    g_handled[s] = !(MayBeIgnoredAtStart(s) && g_previous[s].sa_handler == SIG_IGN);
    if (g_handled[s]) ::sigaction(s, &record, nullptr);
  }
  installed_ = true;
  // The program before may have held them back for us across its exec.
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
  for (const int s : kRecordedSignals) {
    if (g_handled[s]) ::sigaction(s, &g_previous[s], nullptr);
    g_handled[s] = false;
  }
  Release();
}

bool SignalRecorder::AnyRecorded() const {
  for (const int s : kRecordedSignals) {
    if (g_recorded[s].load() != 0) return true;
  }
  return false;
}

std::vector<int> SignalRecorder::Take() {
  char buffer[64];
  while (::read(wake_read_, buffer, sizeof buffer) > 0) {
  }
  std::vector<int> taken;
  for (const int s : kRecordedSignals) {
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

void SignalRecorder::HoldForHandOver() {
  const sigset_t set = RecordedSet();
  ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

void SignalRecorder::Release() {
  const sigset_t set = RecordedSet();
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

}  // namespace console::terminal
