#include "program/terminal_main.h"

#include <csignal>
#include <cstdio>
#include <memory>

#include "console/console.h"
#include "console/terminal/terminal_backend.h"
#include "program/directory_file_system.h"
#include "program/terminal/exec_launcher.h"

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

  const ProgramEnd outcome = RunProgram(console, files, launcher, settings, make_program);
  terminal->Restore();
  if (outcome.kind == ProgramEnd::Kind::kEnded) return outcome.status;
  // A gone terminal ends with status 1.
  return outcome.signal != 0 ? DieBy(outcome.signal) : 1;
}

}  // namespace program
