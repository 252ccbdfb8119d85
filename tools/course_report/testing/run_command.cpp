/*
 * Runs a child process, collects both its output streams through pipes and returns them with its
 * exit status. Argument and environment arrays are built before the fork, so the child has only
 * system calls to make before it becomes the program. The parent alternates between emptying the
 * pipes and asking whether the child has ended, until the deadline, and then kills what remains of
 * the process group.
 */
#include "tools/course_report/testing/run_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

extern char** environ;

namespace course_report::test_support {

CommandOutcome RunCommand(const std::vector<std::string>& argv, int seconds, bool as_nobody,
                          const std::vector<std::string>& extra_environment) {
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0) return {};
  // The extra settings replace any of the same name.
  const auto name_of = [](const std::string& setting) {
    // A setting without "=" gives an empty name, since npos + 1 wraps to 0.
    return setting.substr(0, setting.find('=') + 1);
  };
  std::vector<std::string> environment(extra_environment);
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string setting = *e;
    const bool replaced =
        std::any_of(extra_environment.begin(), extra_environment.end(),
                    [&](const std::string& extra) { return name_of(extra) == name_of(setting); });
    if (!replaced) environment.push_back(setting);
  }
  std::vector<char*> args;
  // These pointers lead into `argv`, which must outlive the execve call. The first is used as a
  // path; PATH is not searched.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);

  // The child leads a process group of its own, so the kills of -child also reach its helpers.
  const pid_t child = ::fork();
  if (child == 0) {
    ::setpgid(0, 0);
    const int null_input = ::open("/dev/null", O_RDONLY);
    ::dup2(null_input, 0);
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    // The group goes first: once the user is nobody, the right to change it is gone.
    if (as_nobody && (::setresgid(kNobody, kNobody, kNobody) != 0 ||
                      ::setresuid(kNobody, kNobody, kNobody) != 0))
      ::_exit(126);
    ::execve(args[0], args.data(), env.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);

  CommandOutcome outcome;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* texts[2] = {&outcome.out, &outcome.err};
  // Reads from an empty pipe must return at once, or `drain` would hang.
  for (const pollfd& fd : fds) ::fcntl(fd.fd, F_SETFL, O_NONBLOCK);
  const auto drain = [&] {
    for (int i = 0; i < 2; ++i) {
      char buffer[4096];
      for (ssize_t n; (n = ::read(fds[i].fd, buffer, sizeof buffer)) > 0;)
        texts[i]->append(buffer, static_cast<std::size_t>(n));
    }
  };
  // The program's own end counts, not the end of its output: helpers it leaves behind may hold
  // the pipes open.
  int status = 0;
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    ::poll(fds, 2, 20);
    // Emptied in every round, because a full pipe would block the child.
    drain();
    ended = ::waitpid(child, &status, WNOHANG) == child;
  }
  if (!ended) {
    ::kill(-child, SIGKILL);
    ::waitpid(child, &status, 0);
  }
  // Collects what was written after the loop's last read.
  drain();
  ::kill(-child, SIGKILL);  // whatever of its process group is left
  for (const pollfd& fd : fds) ::close(fd.fd);
  // A program ended by a signal also counts as not finished, with status -1.
  outcome.finished = ended && WIFEXITED(status);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace course_report::test_support
