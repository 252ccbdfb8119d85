#include "console/terminal/crash_restore.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace console::terminal::crash_restore {
namespace {

constexpr std::array<int, 7> kCrashSignals = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,
                                              SIGABRT, SIGTRAP, SIGSYS};
// Enough for the restore, which only writes and sets the terminal's settings.
constexpr std::size_t kSignalStackSize = 64 * 1024;

// Fixed storage, filled before it can be needed: a handler may not allocate.
std::atomic<int> g_armed{0};
int g_fd = -1;
termios g_settings{};
std::array<char, 512> g_leave{};
std::size_t g_leave_length = 0;
std::array<struct sigaction, NSIG> g_previous{};
bool g_handlers_installed = false;
bool g_exit_hook_registered = false;
std::atomic<void (*)(int)> g_sent_signal_hook{nullptr};
alignas(16) char g_signal_stack[kSignalStackSize];

// Only where no signal stack is set yet (a sanitizer may have its own).
void UseOwnSignalStack() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) != 0 || (current.ss_flags & SS_DISABLE) == 0) return;
  stack_t own{};
  own.ss_sp = g_signal_stack;
  own.ss_size = sizeof g_signal_stack;
  own.ss_flags = 0;
  ::sigaltstack(&own, nullptr);
}

extern "C" void OnCrash(int signal_number, siginfo_t* info, void*) {
  // Sent with kill or sigqueue by someone else: no fault of this process.
  const bool sent_by_another = info != nullptr && info->si_code <= 0 && info->si_pid != ::getpid();
  if (sent_by_another) {
    if (g_previous[signal_number].sa_handler == SIG_IGN) return;
    if (void (*hook)(int) = g_sent_signal_hook.load()) {
      hook(signal_number);
      return;
    }
  }
  RestoreNow();
  ::sigaction(signal_number, &g_previous[signal_number], nullptr);
  // A fault the processor raised comes again when the handler returns, now under the previous
  // disposition; a signal that was sent, and a trap or a refused system call, which do not
  // come again, are sent again. Either way it arrives once this handler has returned, since it
  // is blocked until then.
  const bool recurs = signal_number == SIGSEGV || signal_number == SIGBUS ||
                      signal_number == SIGFPE || signal_number == SIGILL;
  const bool raised_by_fault = recurs && info != nullptr && info->si_code > 0;
  if (!raised_by_fault) ::raise(signal_number);
}

extern "C" void OnExit() {
  RestoreNow();
}

void InstallHandlers() {
  if (g_handlers_installed) return;
  struct sigaction crash {};
  crash.sa_sigaction = OnCrash;
  crash.sa_flags = SA_SIGINFO | SA_ONSTACK;
  UseOwnSignalStack();
  sigemptyset(&crash.sa_mask);
  for (const int s : kCrashSignals) ::sigaction(s, &crash, &g_previous[s]);
  g_handlers_installed = true;
}

void RemoveHandlers() {
  if (!g_handlers_installed) return;
  for (const int s : kCrashSignals) ::sigaction(s, &g_previous[s], nullptr);
  g_handlers_installed = false;
}

}  // namespace

void Arm(int fd, const termios& settings, std::string_view leave) {
  g_armed.store(0);
  g_fd = fd;
  g_settings = settings;
  g_leave_length = std::min(leave.size(), g_leave.size());
  if (g_leave_length > 0) std::memcpy(g_leave.data(), leave.data(), g_leave_length);
  InstallHandlers();
  if (!g_exit_hook_registered) g_exit_hook_registered = std::atexit(OnExit) == 0;
  g_armed.store(1);
}

void Disarm() {
  g_armed.store(0);
  RemoveHandlers();
}

bool IsCrashSignal(int signal_number) {
  return std::find(kCrashSignals.begin(), kCrashSignals.end(), signal_number) !=
         kCrashSignals.end();
}

void SetSentSignalHook(void (*hook)(int)) {
  g_sent_signal_hook.store(hook);
}

void RestoreNow() noexcept {
  if (g_armed.exchange(0) == 0) return;
  std::size_t sent = 0;
  while (sent < g_leave_length) {
    const ssize_t n = ::write(g_fd, g_leave.data() + sent, g_leave_length - sent);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
  ::tcsetattr(g_fd, TCSADRAIN, &g_settings);
}

}  // namespace console::terminal::crash_restore
