#include "program/terminal_main.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>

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

}  // namespace

int RunOnTerminal(const FrameSettings& settings, const ProgramFactory& make_program) {
  // The launcher checks the course folder too, but a program can be started in any folder: one
  // that someone else may change is refused before any file in it is read or written.
  if (const FolderTrust trust = CheckFolderTrust(".", ::geteuid(), HomeOfUser()); !trust.trusted) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, trust.problem.c_str());
    return kUntrustedFolderStatus;
  }
  std::unique_ptr<console::terminal::TerminalBackend> terminal;
  try {
    terminal = std::make_unique<console::terminal::TerminalBackend>();
  } catch (const console::terminal::TerminalUnavailable& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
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
