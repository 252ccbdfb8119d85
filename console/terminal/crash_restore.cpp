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

constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Fixed storage, filled before it can be needed: a handler may not allocate.
std::atomic<int> g_armed{0};
int g_fd = -1;
termios g_settings{};
std::array<char, 512> g_leave{};
std::size_t g_leave_length = 0;
std::array<struct sigaction, NSIG> g_previous{};
bool g_handlers_installed = false;
bool g_exit_hook_registered = false;

extern "C" void OnCrash(int signal_number, siginfo_t* info, void*) {
  RestoreNow();
  ::sigaction(signal_number, &g_previous[signal_number], nullptr);
  // A fault the processor raised comes again when the handler returns, now under the previous
  // disposition; a signal that was sent is sent again. Either way it arrives once this handler
  // has returned, since it is blocked until then.
  const bool raised_by_fault = info != nullptr && info->si_code > 0 && signal_number != SIGABRT;
  if (!raised_by_fault) ::raise(signal_number);
}

extern "C" void OnExit() {
  RestoreNow();
}

void InstallHandlers() {
  if (g_handlers_installed) return;
  struct sigaction crash {};
  crash.sa_sigaction = OnCrash;
  crash.sa_flags = SA_SIGINFO;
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
