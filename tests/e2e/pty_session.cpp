#include "tests/e2e/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>

extern char** environ;

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The environment of the child: ours, less what would make the terminal look other than a
// plain local one of the pty's size, with the options' settings on top.
std::vector<std::string> ChildEnvironment(const PtyOptions& options) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const size_t eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const char* name : {"LINES", "COLUMNS", "NO_COLOR", "ESCDELAY", "SSH_CONNECTION",
                           "SSH_CLIENT", "SSH_TTY", "LANGUAGE", "LC_CTYPE"}) {
    env.erase(name);
  }
  env["TERM"] = options.term;
  // The bell, as on a machine without a sound card; a test that listens asks for audio.
  env["COURSE_SOUND"] = "bell";
  env["LANG"] = "C.UTF-8";
  env["LC_ALL"] = "C.UTF-8";
  for (const auto& [name, value] : options.env) {
    if (value.empty()) {
      env.erase(name);
    } else {
      env[name] = value;
    }
  }
  std::vector<std::string> entries;
  for (const auto& [name, value] : env) entries.push_back(name + "=" + value);
  return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& t : texts) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

PtySession::PtySession(const std::string& program, const std::string& cwd, PtyOptions options)
    : screen_(options.rows, options.cols) {
  Start(Command{{program}}, cwd, options);
}

PtySession::PtySession(const Command& command, const std::string& cwd, PtyOptions options)
    : screen_(options.rows, options.cols) {
  Start(command, cwd, options);
}

void PtySession::Start(const Command& command, const std::string& cwd, const PtyOptions& options) {
  if (command.argv.empty()) throw std::invalid_argument("PtySession: empty command");
  // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
  std::vector<std::string> argv = command.argv;
  std::vector<std::string> envp = ChildEnvironment(options);
  std::vector<char*> argv_pointers = Pointers(argv);
  std::vector<char*> envp_pointers = Pointers(envp);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(options.rows);
  size.ws_col = static_cast<unsigned short>(options.cols);
  pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
  if (pid_ == 0) {
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::execve(argv_pointers[0], argv_pointers.data(), envp_pointers.data());
    ::_exit(127);
  }
  // Another session started later must not inherit this terminal.
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  screen_.set_reply_sink([this](std::string_view bytes) { Write(bytes); });
}

PtySession::~PtySession() {
  if (running()) {
    // The whole session: the shell of a wrapper and the program it runs.
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) ::close(master_);
}

void PtySession::Write(std::string_view bytes) {
  // Bounded, so that a program that never reads its keyboard cannot stall the test.
  const auto deadline = Clock::now() + Duration(2000);
  while (!bytes.empty() && Clock::now() < deadline) {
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

void PtySession::Send(std::string_view bytes) {
  Write(bytes);
}

void PtySession::PressKey(VTermKey key) {
  screen_.PressKey(key);
}

bool PtySession::Pump(Duration wait) {
  bool any = false;
  if (!output_closed_) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(wait.count())) > 0) {
      char buffer[4096];
      for (;;) {
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n > 0) {
          screen_.Feed(std::string_view(buffer, static_cast<size_t>(n)));
          output_.append(buffer, static_cast<size_t>(n));
          any = true;
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // EIO: every process has closed the terminal.
        if (n == 0 || (n < 0 && errno != EAGAIN)) output_closed_ = true;
        break;
      }
    }
  } else {
    ::poll(nullptr, 0, static_cast<int>(wait.count()));
  }
  Reap(false);
  return any;
}

void PtySession::Reap(bool block) {
  if (!running()) return;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r != pid_) return;
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

testing::AssertionResult PtySession::WaitUntil(
    const std::function<bool(const TerminalScreen&)>& done, std::string_view what,
    Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (done(screen_)) return testing::AssertionSuccess();
    const auto now = Clock::now();
    // Once the program has gone and all it wrote is read, the screen cannot change any more.
    if (now >= deadline || (!running() && output_closed_)) break;
    Pump(std::min(Duration(20), std::chrono::duration_cast<Duration>(deadline - now)));
  }
  auto failure = testing::AssertionFailure();
  failure << (running() ? "timed out after " + std::to_string(timeout.count()) + " ms" : "gave up")
          << " waiting for " << what;
  if (!running()) failure << " (the program has ended with status " << *status_ << ")";
  return failure << "\n" << screen_.Dump();
}

testing::AssertionResult PtySession::WaitForText(int row, int col, std::string_view text,
                                                 Duration timeout) {
  const int length = static_cast<int>(text.size());
  return WaitUntil(
      [&](const TerminalScreen& s) {
        // The text is UTF-8 and at least as many bytes as cells: compare its length from a
        // cut of that many cells.
        return s.TextAt(row, col, length).compare(0, text.size(), text) == 0;
      },
      "\"" + std::string(text) + "\" at row " + std::to_string(row) + " column " +
          std::to_string(col),
      timeout);
}

testing::AssertionResult PtySession::WaitForTextAnywhere(std::string_view text, Duration timeout) {
  return WaitUntil([&](const TerminalScreen& s) { return s.Find(text).has_value(); },
                   "\"" + std::string(text) + "\" anywhere on the screen", timeout);
}

testing::AssertionResult PtySession::WaitForQuiet(Duration quiet, Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  auto last_output = Clock::now();
  while (Clock::now() < deadline) {
    if (Pump(Duration(10))) {
      last_output = Clock::now();
    } else if (Clock::now() - last_output >= quiet) {
      return testing::AssertionSuccess();
    }
  }
  return testing::AssertionFailure()
         << "the program kept writing for " << timeout.count() << " ms\n"
         << screen_.Dump();
}

testing::AssertionResult PtySession::WaitForExit(Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (!running() && output_closed_) return testing::AssertionSuccess();
    Pump(Duration(20));
    // Once the process is reaped, what it wrote is read to the end or until the terminal
    // stays silent: a leftover that holds the terminal open must not stall the test.
    if (!running() && !Pump(Duration(50))) return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "the program was still running after " << timeout.count() << " ms\n"
         << screen_.Dump();
}

void PtySession::Signal(int signal_number) {
  if (running()) ::kill(pid_, signal_number);
}

}  // namespace e2e
