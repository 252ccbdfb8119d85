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

// Thrown by a launcher, past the error trap, when the course's programs have gone from under the
// running one (the course was removed or updated while it ran): no key can mend that, so the
// program ends at once, the terminal restored, saying what happened and how to start again.
struct CourseGone {
  std::string program;  // the program that could not be started
  std::string folder;   // where the course's programs were
};

// Starts another program by name in place of the running one.
class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // Never returns: the named program takes over, or ProgramError (53 when there is no such
  // program) is thrown for the trap of the running program, or CourseGone.
  [[noreturn]] virtual void Start(const std::string& name) = 0;
};

}  // namespace program
