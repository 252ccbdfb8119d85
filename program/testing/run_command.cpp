/*
 * Runs a command in a forked child and gathers its output through two pipes. RunCommand first
 * prepares the argument and environment arrays and, for a student run under root, a copy of the
 * program. The child then redirects its descriptors, drops its rights and execs, while the parent
 * alternates between draining the pipes and asking whether the child has ended, until the
 * deadline. The pointer arrays refer into string vectors, which must stay unchanged until the
 * exec.
 */
#include "program/testing/run_command.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>

#include "program/testing/student_process.h"

extern char** environ;

namespace program::test_support {
namespace {

// The test's environment with `changes` on top, as NAME=value.
std::vector<std::string> EnvironmentWith(
    const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string setting = *e;
    const std::string name = setting.substr(0, setting.find('='));
    const bool changed = std::any_of(changes.begin(), changes.end(),
                                     [&](const auto& change) { return change.first == name; });
    if (!changed) environment.push_back(setting);
  }
  for (const auto& [name, value] : changes) {
    // With {"HOME", ""} the inherited HOME was skipped above and nothing is added here, so the
    // variable is gone.
    if (!value.empty()) environment.push_back(name + "=" + value);
  }
  return environment;
}

// The pointers lead into `texts`, which must outlive them unchanged; exec finds the end of the
// list by the closing null.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// A command ended by SIGKILL (9) gives 128 + 9 = 137, as a shell would report it.
int StatusOf(int wait_status) {
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, const CommandOptions& options) {
  if (argv.empty()) throw std::invalid_argument("RunCommand: no command");
  // All that the child needs is made before the fork: it only calls what is safe there.
  std::vector<std::string> arguments = argv;
  const Student student = options.as_student ? StudentUser() : Student{::geteuid(), ::getegid()};
  const bool drop_rights = options.as_student && ::geteuid() == 0;
  std::optional<ProgramCopyForStudent> copy;
  // A name without a slash is left to the PATH search of execvpe and needs no copy.
  if (drop_rights && argv[0].find('/') != std::string::npos) {
    copy.emplace(argv[0]);
    if (copy->path().empty()) {
      CommandResult not_run;
      not_run.not_run = copy->why_not();
      return not_run;
    }
    arguments[0] = copy->path();
  }
  std::vector<std::string> environment = EnvironmentWith(options.env);
  const std::vector<char*> argument_pointers = Pointers(arguments);
  const std::vector<char*> environment_pointers = Pointers(environment);

  int out_pipe[2];
  int err_pipe[2];
  // Close-on-exec keeps the pipes' own descriptors out of the command; the copies made by dup2 do
  // not inherit the flag and stay open.
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) throw std::runtime_error("RunCommand: no pipe");
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
    ::close(out_pipe[0]);
    ::close(out_pipe[1]);
    throw std::runtime_error("RunCommand: no pipe");
  }
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("RunCommand: no fork");
  if (child == 0) {
    ::setsid();
    const int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, 0);
    ::dup2(out_pipe[1], 1);
    ::dup2(options.error_with_output ? out_pipe[1] : err_pipe[1], 2);
    // The user id goes last, since without root the groups could no longer be changed. A failure
    // ends the child with 126 rather than running the command as root.
    if (drop_rights &&
        (::setgroups(0, nullptr) != 0 || ::setresgid(student.gid, student.gid, student.gid) != 0 ||
         ::setresuid(student.uid, student.uid, student.uid) != 0)) {
      ::_exit(126);
    }
    ::execvpe(argument_pointers[0], argument_pointers.data(), environment_pointers.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);

  CommandResult result;
  pollfd pipes[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
  std::string* texts[2] = {&result.out, &result.err};
  // Reads must not block: drain stops at an empty pipe, so a silent command cannot hold the loop
  // past its deadline.
  for (const pollfd& pipe : pipes) ::fcntl(pipe.fd, F_SETFL, O_NONBLOCK);
  const auto drain = [&] {
    for (int i = 0; i < 2; ++i) {
      if (pipes[i].fd < 0) continue;
      char buffer[4096];
      ssize_t n;
      while ((n = ::read(pipes[i].fd, buffer, sizeof buffer)) > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(n));
      }
      // At its end a pipe is left out of the wait, which would otherwise return at once.
      if (n == 0) {
        ::close(pipes[i].fd);
        // poll ignores a negative descriptor, and so do drain and the closing loop.
        pipes[i].fd = -1;
      }
    }
  };
  const auto deadline = std::chrono::steady_clock::now() + options.time_limit;
  int status = 0;
  bool ended = false;
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    // The end of the command itself wakes nothing here: it is looked for every 20 ms.
    ::poll(pipes, 2, 20);
    drain();
    ended = ::waitpid(child, &status, WNOHANG) == child;
  }
  // After setsid the child's pid is also its process group's id, so the negative pid reaches its
  // helpers too. The wait then fills in the status.
  if (!ended) {
    ::kill(-child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // Output written after the loop's last drain may still be in the pipes.
  drain();
  ::kill(-child, SIGKILL);  // whatever is left of its session
  for (const pollfd& pipe : pipes) {
    if (pipe.fd >= 0) ::close(pipe.fd);
  }
  result.finished = ended;
  result.status = StatusOf(status);
  return result;
}

}  // namespace program::test_support
