#include "program/terminal_main.h"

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

int RunOnTerminal(const FrameSettings& settings, const ProgramFactory& make_program) {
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

  const RunOutcome outcome = RunProgram(console, files, launcher, settings, make_program);
  terminal->Restore();
  switch (outcome.kind) {
    case RunOutcome::Kind::kEnded:
      return outcome.status;
    case RunOutcome::Kind::kClosed:
      // A gone terminal ends with status 1.
      return outcome.signal != 0 ? DieBy(outcome.signal) : 1;
    case RunOutcome::Kind::kHandedOver:
    case RunOutcome::Kind::kWaiting:
      break;  // only the test console's launcher and keyboard end a run so
  }
  return 1;
}

}  // namespace program
