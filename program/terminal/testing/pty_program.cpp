/*
 * Drives a program on a pseudo-terminal from the terminal's master end. The constructor forks a
 * leader, which either becomes the program or, with job control, runs it as a job and talks to the
 * test over two pipes. Until is the waiting loop beneath WaitForEnd and WaitForStop, so output is
 * still collected while they wait and the program does not block on a full terminal buffer. Once
 * the leader is reaped, status_ keeps its wait status, and the destructor then leaves the
 * processes alone.
 */
#include "program/terminal/testing/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace program::testing {
namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs in a forked child, so failures leave by _exit, which skips the exit handlers and stdio
// buffers copied from the test process. Status 126 means the directory could not be entered, 127
// that the program could not be started.
[[noreturn]] void ExecProgram(const PtyProgram::Options& options) {
  if (::chdir(options.directory.c_str()) != 0) ::_exit(126);
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  // An ignored signal stays ignored across execve, whereas a handler would be reset.
  if (options.ignore_hangup) std::signal(SIGHUP, SIG_IGN);
  std::vector<char*> environment;
  for (const std::string& entry : options.environment) {
    environment.push_back(const_cast<char*>(entry.c_str()));
  }
  environment.push_back(nullptr);
  char* const arguments[] = {const_cast<char*>(options.program.c_str()), nullptr};
  ::execve(options.program.c_str(), arguments, environment.data());
  ::_exit(127);
}

// The stand-in for a shell: runs the program as its foreground job, and when the job stops,
// takes the terminal back, reports it, and on order gives it back and continues the job.
[[noreturn]] void RunAsJob(const PtyProgram::Options& options, int report, int orders) {
  // Parent and child both call setpgid, so the job has its own group whichever of them runs first.
  const pid_t job = ::fork();
  if (job == 0) {
    ::setpgid(0, 0);
    // The new group is still in the background, where tcsetpgrp raises SIGTTOU and would stop the
    // job before it starts. The default is restored afterwards because the program would inherit
    // an ignored signal.
    std::signal(SIGTTOU, SIG_IGN);
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    std::signal(SIGTTOU, SIG_DFL);
    ExecProgram(options);
  }
  ::setpgid(job, job);
  // While the job holds the terminal this process is in the background, and taking the terminal
  // back would otherwise stop it too.
  std::signal(SIGTTOU, SIG_IGN);
  // The pid must be the first thing in the pipe: the constructor reads it before any stop report.
  [[maybe_unused]] ssize_t ignored = ::write(report, &job, sizeof job);
  for (;;) {
    int status = 0;
    // WUNTRACED makes this return for stops as well as for the end. An end is passed on as an exit
    // status: exit 3 stays 3, death by signal 9 becomes 137.
    if (::waitpid(job, &status, WUNTRACED) < 0) ::_exit(125);
    if (WIFSTOPPED(status)) {
      ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
      const char stopped = 'S';
      ignored = ::write(report, &stopped, 1);
      char order = 0;
      // Blocks until Continue sends its byte. The job gets the terminal before SIGCONT, or it
      // could wake in the background and stop again at its first read.
      if (::read(orders, &order, 1) != 1) ::_exit(124);
      ::tcsetpgrp(STDIN_FILENO, job);
      ::kill(-job, SIGCONT);
      continue;
    }
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
}

}  // namespace

termios PtyProgram::StudentSettings() {
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty");
  termios settings{};
  ::tcgetattr(slave, &settings);
  ::close(slave);
  ::close(master);
  settings.c_cc[VERASE] = 0x08;
  settings.c_cc[VKILL] = 0x0b;
  settings.c_iflag |= IXANY;
  settings.c_lflag |= ECHOPRT;
  return settings;
}

std::string PtyProgram::Describe(const termios& s) {
  std::ostringstream text;
  text << std::hex << "iflag " << s.c_iflag << " oflag " << s.c_oflag << " cflag " << s.c_cflag
       << " lflag " << s.c_lflag << " cc";
  // The cast prints each control character as a number; as hex is still in force, 0x0b appears as
  // b.
  for (int i = 0; i < NCCS; ++i) text << " " << static_cast<int>(s.c_cc[i]);
  text << std::dec << " speed " << cfgetispeed(&s) << "/" << cfgetospeed(&s);
  return text.str();
}

PtyProgram::PtyProgram(const Options& options) {
  int report[2] = {-1, -1};
  int orders[2] = {-1, -1};
  // O_CLOEXEC keeps the pipe ends from staying open in the program after its exec.
  if (options.job_control && (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(orders, O_CLOEXEC) != 0)) {
    throw std::runtime_error("pipe");
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  termios settings = options.settings;
  leader_ = ::forkpty(&master_, nullptr, &settings, &size);
  if (leader_ < 0) throw std::runtime_error("forkpty");
  if (leader_ == 0) {
    if (options.job_control) RunAsJob(options, report[1], orders[0]);
    ExecProgram(options);
  }
  program_pid_ = leader_;
  if (options.job_control) {
    ::close(report[1]);
    ::close(orders[0]);
    stop_reports_ = report[0];
    continue_orders_ = orders[1];
    // Blocks until the job is forked, then replaces the leader's pid, so that Signal and
    // CpuSeconds reach the program and not the shell.
    if (::read(stop_reports_, &program_pid_, sizeof program_pid_) != sizeof program_pid_) {
      throw std::runtime_error("no job started");
    }
  }
}

PtyProgram::~PtyProgram() {
  // A reaped pid may already belong to another process, so nothing is killed once status_ is set.
  // Only the leader is waited for, since a job is the shell's child.
  if (!status_) {
    ::kill(program_pid_, SIGKILL);
    ::kill(leader_, SIGKILL);
    ::waitpid(leader_, nullptr, 0);
  }
  for (const int fd : {master_, stop_reports_, continue_orders_}) {
    if (fd >= 0) ::close(fd);
  }
}

void PtyProgram::Type(std::string_view bytes) {
  [[maybe_unused]] const ssize_t ignored = ::write(master_, bytes.data(), bytes.size());
}

void PtyProgram::Resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &size);  // the terminal sends SIGWINCH itself
}

void PtyProgram::Signal(int signal_number) {
  ::kill(program_pid_, signal_number);
}

void PtyProgram::Hang() {
  ::close(master_);
  // Marks the terminal as gone: Until then only sleeps between checks, and DrainOutput returns at
  // once.
  master_ = -1;
}

bool PtyProgram::Until(const std::function<bool()>& done, double seconds) {
  const double end = Now() + seconds;
  for (;;) {
    // Checked before the deadline, so even a wait of zero seconds tests the condition once.
    if (done()) return true;
    const double left = end - Now();
    if (left <= 0) return false;
    if (master_ < 0) {
      ::usleep(5000);
      continue;
    }
    pollfd watched{master_, POLLIN, 0};
    // The short limit gets `done` checked again while the program is silent. Adding 1 avoids a
    // zero timeout that would spin: 0.0004 s left gives 1 ms.
    const int timeout_ms = static_cast<int>(std::min(left, 0.005) * 1000) + 1;
    if (::poll(&watched, 1, timeout_ms) > 0 && (watched.revents & POLLIN)) {
      char buffer[65536];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n > 0) output_.append(buffer, static_cast<std::size_t>(n));
    } else if (watched.revents & (POLLHUP | POLLERR)) {
      ::usleep(5000);  // the program has closed its end; it is ending
    }
  }
}

std::optional<int> PtyProgram::WaitForEnd(double seconds) {
  Until(
      [&] {
        // The leader can be reaped only once, so later calls answer from the stored status.
        if (status_) return true;
        int status = 0;
        if (::waitpid(leader_, &status, WNOHANG) == leader_) status_ = status;
        return status_.has_value();
      },
      seconds);
  if (status_) DrainOutput();
  return status_;
}

// The program has ended, yet what it wrote last may still wait in the terminal's buffer.
void PtyProgram::DrainOutput() {
  if (master_ < 0) return;
  for (;;) {
    pollfd watched{master_, POLLIN, 0};
    if (::poll(&watched, 1, 0) <= 0 || !(watched.revents & POLLIN)) return;
    char buffer[65536];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    output_.append(buffer, static_cast<std::size_t>(n));
  }
}

bool PtyProgram::WaitForStop(double seconds) {
  return Until(
      [&] {
        // A negative descriptor is skipped by poll, so without job control this runs out its time
        // and returns false. Each report is consumed, so one call answers for one stop.
        pollfd watched{stop_reports_, POLLIN, 0};
        if (::poll(&watched, 1, 0) <= 0) return false;
        char report = 0;
        return ::read(stop_reports_, &report, 1) == 1 && report == 'S';
      },
      seconds);
}

// Call after WaitForStop: an order sent earlier stays in the pipe and continues the job at its
// next stop.
void PtyProgram::Continue() {
  const char order = 'C';
  [[maybe_unused]] const ssize_t ignored = ::write(continue_orders_, &order, 1);
}

termios PtyProgram::Settings() const {
  termios settings{};
  ::tcgetattr(master_, &settings);  // a pseudo-terminal's two ends share their settings
  return settings;
}

double PtyProgram::CpuSeconds() const {
  std::ifstream stat("/proc/" + std::to_string(program_pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The program's name, in parentheses, may itself hold spaces or parentheses, so counting starts
  // after the last one, at field 3. Fields 14 and 15 are user and system time in clock ticks: 150
  // and 50 at 100 ticks a second give 2.0.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long user = 0;
  long system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stol(field);
    if (i == 15) system = std::stol(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

}  // namespace program::testing
