#include "program/terminal/exec_launcher.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <system_error>

#include "program/program_error.h"
#include "program/upper_case.h"

namespace program {
namespace {

// Whether the running program's own file is gone or replaced: the kernel then names it with
// " (deleted)" at the end.
bool OwnExecutableGone() {
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  return !error && self.ends_with(" (deleted)");
}

std::string DirectoryOfOwnExecutable() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path().string();
}

}  // namespace

ExecLauncher::ExecLauncher() : directory_(DirectoryOfOwnExecutable()) {}

std::optional<std::string> ExecLauncher::Find(const std::string& name) const {
  if (directory_.empty() || name.empty() || name.find('/') != std::string::npos)
    return std::nullopt;
  const std::string wanted = UpperCase(name);
  std::optional<std::string> best;  // file name
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
    const std::string file = entry.path().filename().string();
    if (UpperCase(file) != wanted) continue;
    std::error_code status_error;
    if (!std::filesystem::is_regular_file(entry.path(), status_error)) continue;
    if (file == name) return entry.path().string();
    if (!best || file < *best) best = file;
  }
  if (!best) return std::nullopt;
  return (std::filesystem::path(directory_) / *best).string();
}

void ExecLauncher::Start(const std::string& name) {
  const std::optional<std::string> path = Find(name);
  if (!path) {
    // A program missing from a course that is still there is an error of the course (53);
    // with the course's folder or the running program gone too, the course went away.
    std::error_code error;
    if (!directory_.empty() &&
        (!std::filesystem::is_directory(directory_, error) || OwnExecutableGone())) {
      throw CourseGone{name, directory_};
    }
    throw ProgramError{error::kNotFound};
  }
  const std::string program_name = std::filesystem::path(*path).filename().string();
  char* const arguments[] = {const_cast<char*>(program_name.c_str()), nullptr};
  // The new program runs with default signal actions until its own handlers stand: a signal
  // meanwhile would end it with the terminal as the course set it. So every signal but the
  // faults is held back across the exec; the program puts back the course's own mask once it
  // can take them (console/terminal/signal_recorder.h), and one that came meanwhile is taken
  // then.
  sigset_t held;
  sigfillset(&held);
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT}) {
    sigdelset(&held, fault);
  }
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &held, &before);
  ::execv(path->c_str(), arguments);
  const int failure = errno;
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  throw ProgramError{error::FromErrno(failure)};
}

}  // namespace program
