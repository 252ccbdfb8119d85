#include "launcher/launcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "launcher/course_refresh.h"
#include "launcher/exit_status.h"
#include "launcher/installation.h"
#include "launcher/launcher_options.h"
#include "launcher/session_lock.h"
#include "program/folder_trust.h"
#include "program/visible_text.h"

namespace launcher {
namespace fs = std::filesystem;
namespace {

// Paths and the lock's holder text may hold anything: shown, never sent to the terminal as is.
int Fail(int status, const std::string& message) {
  std::fprintf(stderr, "sat-course: %s\n", program::WithVisibleControls(message).c_str());
  return status;
}

std::string Absolute(const std::string& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return (error ? fs::path(path) : absolute).lexically_normal().string();
}

// The terminal the course's programs draw on: standard input and output when both are one
// (which `su -c` and a service give without a controlling terminal), else the controlling
// terminal. Not open when there is neither.
class Terminal {
 public:
  Terminal() {
    if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
      in_ = STDIN_FILENO;
      out_ = STDOUT_FILENO;
    } else {
      opened_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
      in_ = out_ = opened_;
    }
  }
  ~Terminal() {
    if (opened_ >= 0) ::close(opened_);
  }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool open() const { return in_ >= 0; }

  // Asks a yes-or-no question; only an answer that starts with y or Y is yes.
  bool Confirm(const std::string& question) const {
    const std::string prompt = question + " [y/N] ";
    if (::write(out_, prompt.data(), prompt.size()) < 0) return false;
    std::string answer;
    char c;
    // A line longer than any answer is cut; the rest is read and dropped.
    for (;;) {
      const ssize_t n = ::read(in_, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || c == '\n' || c == '\r') break;
      if (answer.size() < 64) answer += c;
    }
    std::size_t first = answer.find_first_not_of(" \t");
    return first != std::string::npos &&
           std::tolower(static_cast<unsigned char>(answer[first])) == 'y';
  }

 private:
  int opened_ = -1;
  int in_ = -1;
  int out_ = -1;
};

// The one place a reset erases answers.
std::string ResetAnswers(const std::string& folder) {
  return EraseAnswers(folder);
}

}  // namespace

int RunLauncher(const std::vector<std::string>& arguments, const LauncherContext& context) {
  const ParsedOptions parsed = ParseOptions(arguments);
  if (!parsed.options) {
    std::fprintf(stderr, "sat-course: %s\nTry 'sat-course --help' for more.\n",
                 program::WithVisibleControls(parsed.error).c_str());
    return exit_status::kUsage;
  }
  const LauncherOptions& options = *parsed.options;
  if (options.action == LauncherOptions::Action::kHelp) {
    std::fputs(UsageText().c_str(), stdout);
    return exit_status::kDone;
  }
  if (options.action == LauncherOptions::Action::kVersion) {
    std::printf("sat-course %s\n", COURSE_VERSION);
    return exit_status::kDone;
  }

  const std::optional<Installation> installation = FindInstallation(context.own_folder);
  if (!installation) {
    const fs::path prefix = fs::path(context.own_folder).parent_path();
    return Fail(exit_status::kNotInstalled, "the course's programs are not installed: no " +
                                                std::string(kFirstProgram) + " in " +
                                                (prefix / "libexec/sat-course").string() + " or " +
                                                context.own_folder);
  }
  std::string course = installation->course;
  if (options.course_folder) {
    course = Absolute(*options.course_folder);
    std::error_code error;
    if (!fs::is_directory(course, error)) {
      return Fail(exit_status::kNotInstalled, "no course folder " + course);
    }
  } else if (course.empty()) {
    return Fail(
        exit_status::kNotInstalled,
        "no installed course in " +
            (fs::path(context.own_folder).parent_path() / "share/sat-course/course").string() +
            "; name one with --course DIR");
  }

  // Without the course to start and without a question to ask, no terminal is needed.
  const bool asks = options.reset && !options.yes;
  const Terminal terminal;
  if ((!options.no_start || asks) && !terminal.open()) {
    return Fail(exit_status::kNoTerminal,
                "the course runs on a terminal, and there is none here (standard input and "
                "output are no terminal, and there is no controlling terminal); " +
                    std::string(options.no_start ? "--yes resets without asking"
                                                 : "start it in a terminal (over SSH: ssh -t)"));
  }

  std::optional<std::string> folder = options.data_folder;
  if (!folder) folder = DefaultStudentFolder(context.environment);
  if (!folder) {
    return Fail(exit_status::kFolder,
                "no home folder for the course folder: set HOME or give --data DIR");
  }
  *folder = Absolute(*folder);
  const std::optional<std::string> home = context.environment("HOME");
  // A folder to be made is made only where the course folder may lie: never an empty folder
  // left behind in a folder of someone else's.
  std::string untrusted;
  const std::string failure =
      MakeStudentFolder(*folder, [&](const std::string& parent, const std::string& course_folder) {
        const program::FolderTrust above =
            program::CheckFolderTrustAbove(parent, course_folder, ::geteuid(), home.value_or(""));
        if (!above.trusted) untrusted = above.problem;
        return untrusted;
      });
  if (!untrusted.empty()) return Fail(exit_status::kFolder, untrusted);
  if (!failure.empty()) {
    return Fail(exit_status::kFolder, "cannot make the course folder: " + failure);
  }
  // From here on the folder is named by its real path, whose every folder only the student (or
  // root) may change: a link on the way that someone else could point elsewhere counts no more.
  const program::FolderTrust trust =
      program::CheckFolderTrust(*folder, ::geteuid(), home.value_or(""));
  if (!trust.trusted) return Fail(exit_status::kFolder, trust.problem);
  *folder = trust.real_path;
  if (::chdir(folder->c_str()) != 0) {
    return Fail(exit_status::kFolder, "cannot enter " + *folder + ": " + std::strerror(errno));
  }

  SessionLock lock = SessionLock::Take(*folder);
  switch (lock.outcome()) {
    case SessionLock::Outcome::kTaken:
      break;
    case SessionLock::Outcome::kInUse:
      return Fail(exit_status::kInUse,
                  "the course folder " + *folder + " is in use by another session" +
                      (lock.detail().empty() ? "" : " (" + lock.detail() + ")") +
                      ". Leave the course there first; only one session at a time can keep "
                      "answers in one folder. A session whose connection dropped frees the "
                      "folder at once, so that one is still running.");
    case SessionLock::Outcome::kFailed:
      return Fail(exit_status::kFolder, lock.detail());
  }

  if (options.reset) {
    if (asks &&
        !terminal.Confirm("Erase the answers kept in " + program::WithVisibleControls(*folder) +
                          (options.no_start ? "?" : " and start the course afresh?"))) {
      std::fputs("Nothing was erased.\n", stderr);
      return exit_status::kDone;
    }
    if (std::string failure = ResetAnswers(*folder); !failure.empty()) {
      return Fail(exit_status::kFolder, failure);
    }
  }

  const RefreshResult refresh = RefreshCourseFolder(course, *folder);
  if (!refresh.error.empty()) {
    return Fail(refresh.course_unreadable ? exit_status::kNotInstalled : exit_status::kFolder,
                refresh.error);
  }
  if (options.no_start) {
    std::printf("The course folder %s is ready%s.\n", program::WithVisibleControls(*folder).c_str(),
                options.reset ? ", with fresh answers files" : "");
    return exit_status::kDone;
  }

  const std::string first = (fs::path(installation->programs) / kFirstProgram).string();
  char* const program_arguments[] = {const_cast<char*>(kFirstProgram), nullptr};
  lock.HandOn();
  ::execv(first.c_str(), program_arguments);
  return Fail(exit_status::kNotInstalled, "cannot start " + first + ": " + std::strerror(errno));
}

}  // namespace launcher
