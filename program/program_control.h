#pragma once

#include <string>
#include <variant>

namespace program {

// The ways a program's run is left before its Run returns. Each is thrown as a ProgramExit and
// caught by the runner alone (RunProgram), which starts the run again or ends the process. The
// only other way out is console::ConsoleClosed, raised by the console when the terminal has gone
// or a signal asked the program to stop. A hand-over replaces the process and leaves nothing to
// unwind.
struct Restart {};
struct End {
  int status = 0;
};
struct ProgramExit {
  std::variant<Restart, End> how;
};

// Starts another program by name in place of the running one.
class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // Never returns: the named program takes over, or ProgramError (53 when there is no such
  // program) is thrown for the trap of the running program.
  [[noreturn]] virtual void Start(const std::string& name) = 0;
};

}  // namespace program
