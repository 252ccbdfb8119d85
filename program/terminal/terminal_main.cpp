#include "program/terminal_main.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "console/console.h"
#include "console/terminal/terminal_backend.h"
#include "program/directory_file_system.h"
#include "program/folder_trust.h"
#include "program/terminal/exec_launcher.h"
#include "program/visible_text.h"

namespace program {
namespace {

// Ends the process by the signal that asked it to stop, so that whoever started it sees that.
int DieBy(int signal_number) {
  std::signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signal_number);
  return 128 + signal_number;  // only if the signal did not end the process
}

// The name the program runs by, from its executable.
std::string OwnName() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("the course") : self.filename().string();
}

// Control bytes and the rest of what the terminal would act on, as visible text.
std::string Visible(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
    }
  }
  return shown;
}

// One line for the student: what is wrong and what to do.
std::string WhyNoTerminal(const console::terminal::TerminalUnavailable& e) {
  std::string line = OwnName() + ": ";
  if (dynamic_cast<const console::terminal::TerminalTypeUnusable*>(&e) == nullptr) {
    return line + e.what();
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || term[0] == '\0') {
    line += "TERM is not set";
  } else {
    line += "TERM is \"" + Visible(term) + "\", which " + e.what();
  }
  return line + "; set TERM to your terminal's type, for example xterm-256color";
}

}  // namespace

int RunOnTerminal(const FrameSettings& settings, const ProgramFactory& make_program,
                  const std::function<void()>& before_screen) {
  // The launcher checks the course folder too, but a program can be started in any folder: one
  // that someone else may change is refused before any file in it is read or written.
  if (const FolderTrust trust = CheckFolderTrust(".", ::geteuid(), HomeOfUser()); !trust.trusted) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, trust.problem.c_str());
    return kUntrustedFolderStatus;
  }
  if (before_screen) before_screen();
  std::unique_ptr<console::terminal::TerminalBackend> terminal;
  try {
    terminal = std::make_unique<console::terminal::TerminalBackend>();
  } catch (const console::terminal::TerminalUnavailable& e) {
    std::fprintf(stderr, "%s\n", WhyNoTerminal(e).c_str());
    return kNoUsableTerminal;
  }
  console::Console console(*terminal);
  DirectoryFileSystem files(".");
  ExecLauncher launcher;

  ProgramEnd outcome;
  try {
    outcome = RunProgram(console, files, launcher, settings, make_program);
  } catch (const CourseGone& gone) {
    // Every hand-over comes after the program has saved what it must.
    terminal->Restore();
    std::fprintf(stderr,
                 "%s: the course was removed or updated while it ran (%s is no longer in %s). "
                 "Your answers are saved; start the course again with sat-course (once it is "
                 "installed again).\n",
                 program_invocation_short_name, WithVisibleControls(gone.program).c_str(),
                 WithVisibleControls(gone.folder).c_str());
    return kCourseGoneStatus;
  }
  terminal->Restore();
  if (outcome.kind == ProgramEnd::Kind::kEnded) return outcome.status;
  // A gone terminal ends with status 1.
  return outcome.signal != 0 ? DieBy(outcome.signal) : 1;
}

}  // namespace program
