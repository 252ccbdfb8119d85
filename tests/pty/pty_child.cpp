#include "tests/pty/pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace pty {
namespace {

using Clock = std::chrono::steady_clock;

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Only async-signal-safe calls from here on: the pointers were made before the fork.
[[noreturn]] void Exec(const char* directory, char* const* argv, char* const* envp,
                       bool ignore_hangup) {
  if (::chdir(directory) != 0) ::_exit(126);
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  if (ignore_hangup) ::signal(SIGHUP, SIG_IGN);
  ::execve(argv[0], argv, envp);
  ::_exit(127);
}

// The stand-in for a shell: runs the program as its foreground job, and when the job stops,
// takes the terminal back, reports it, and on order gives it back and continues the job.
[[noreturn]] void RunAsJob(const char* directory, char* const* argv, char* const* envp,
                           bool ignore_hangup, int report, int orders) {
  const pid_t job = ::fork();
  if (job == 0) {
    ::setpgid(0, 0);
    ::signal(SIGTTOU, SIG_IGN);
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    ::signal(SIGTTOU, SIG_DFL);
    Exec(directory, argv, envp, ignore_hangup);
  }
  ::setpgid(job, job);
  ::signal(SIGTTOU, SIG_IGN);
  [[maybe_unused]] ssize_t ignored = ::write(report, &job, sizeof job);
  for (;;) {
    int status = 0;
    if (::waitpid(job, &status, WUNTRACED) < 0) ::_exit(125);
    if (WIFSTOPPED(status)) {
      ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
      const char stopped = 'S';
      ignored = ::write(report, &stopped, 1);
      char order = 0;
      if (::read(orders, &order, 1) != 1) ::_exit(124);
      ::tcsetpgrp(STDIN_FILENO, job);
      ::kill(-job, SIGCONT);
      continue;
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
}

}  // namespace

int ShellStatus(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

PtyChild::PtyChild(const StartOptions& options) {
  if (options.argv.empty()) throw std::invalid_argument("PtyChild: empty command");
  std::vector<std::string> argv = options.argv;
  std::vector<std::string> envp = options.environment;
  std::vector<char*> argv_pointers = Pointers(argv);
  std::vector<char*> envp_pointers = Pointers(envp);

  int report[2] = {-1, -1};
  int orders[2] = {-1, -1};
  if (options.job_control && (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(orders, O_CLOEXEC) != 0)) {
    throw std::runtime_error("pipe");
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  termios settings = options.settings.value_or(termios{});
  leader_ = ::forkpty(&master_, nullptr, options.settings ? &settings : nullptr, &size);
  if (leader_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (leader_ == 0) {
    if (options.job_control) {
      RunAsJob(options.directory.c_str(), argv_pointers.data(), envp_pointers.data(),
               options.ignore_hangup, report[1], orders[0]);
    }
    Exec(options.directory.c_str(), argv_pointers.data(), envp_pointers.data(),
         options.ignore_hangup);
  }
  // Another child started later must not inherit this terminal.
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  program_pid_ = leader_;
  if (options.job_control) {
    ::close(report[1]);
    ::close(orders[0]);
    stop_reports_ = report[0];
    continue_orders_ = orders[1];
    if (::read(stop_reports_, &program_pid_, sizeof program_pid_) != sizeof program_pid_) {
      throw std::runtime_error("no job started");
    }
  }
}

PtyChild::~PtyChild() {
  if (running()) {
    // The whole session: a shell around the program and the program it runs.
    ::kill(-leader_, SIGKILL);
    ::kill(program_pid_, SIGKILL);
    ::kill(leader_, SIGKILL);
    Reap(true);
  }
  for (const int fd : {master_, stop_reports_, continue_orders_}) {
    if (fd >= 0) ::close(fd);
  }
}

void PtyChild::Write(std::string_view bytes) {
  const auto deadline = Clock::now() + Duration(2000);
  while (master_ >= 0 && !bytes.empty() && Clock::now() < deadline) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{master_, POLLOUT, 0};
      ::poll(&p, 1, 5);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal has closed: the program has gone
    }
  }
}

std::string PtyChild::Read(Duration wait) {
  std::string text;
  if (master_ < 0 || output_closed_) {
    ::poll(nullptr, 0, static_cast<int>(wait.count()));
    return text;
  }
  pollfd p{master_, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // EIO: every process has closed the terminal.
    if (n == 0 || (n < 0 && errno != EAGAIN)) output_closed_ = true;
    break;
  }
  return text;
}

std::string PtyChild::Drain() {
  return Read(Duration(0));
}

std::optional<int> PtyChild::Reap(bool block) {
  if (!running()) return status_;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(leader_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == leader_) status_ = status;
  return status_;
}

void PtyChild::Signal(int signal_number) {
  if (running()) ::kill(program_pid_, signal_number);
}

void PtyChild::Resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &size);  // the terminal sends SIGWINCH itself
}

void PtyChild::Hang() {
  ::close(master_);
  master_ = -1;
  output_closed_ = true;
}

termios PtyChild::Settings() const {
  termios settings{};
  ::tcgetattr(master_, &settings);
  return settings;
}

bool PtyChild::StopReported() {
  pollfd watched{stop_reports_, POLLIN, 0};
  if (::poll(&watched, 1, 0) <= 0) return false;
  char report = 0;
  return ::read(stop_reports_, &report, 1) == 1 && report == 'S';
}

void PtyChild::Continue() {
  const char order = 'C';
  [[maybe_unused]] const ssize_t ignored = ::write(continue_orders_, &order, 1);
}

}  // namespace pty
