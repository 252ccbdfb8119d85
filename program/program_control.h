#pragma once

#include <set>
#include <string>

namespace program {

// Control leaving a program run. They unwind to the runner, which starts the run again, ends
// the process or reports to a test what happened.
struct RestartRequested {};
struct ProgramEnded {
  int status = 0;
};
// Thrown by a launcher that records instead of starting (the tests' launcher).
struct HandedOver {
  std::string program;
};

// Starts another program by name in place of the running one.
class ProgramLauncher {
 public:
  virtual ~ProgramLauncher() = default;
  // Never returns: the named program takes over, or ProgramError (53 when there is no such
  // program) is thrown for the trap of the running program.
  [[noreturn]] virtual void Start(const std::string& name) = 0;
};

// For tests: knows which programs are installed (names match without regard to case) and
// throws HandedOver with the name as given instead of starting anything.
class RecordingLauncher : public ProgramLauncher {
 public:
  explicit RecordingLauncher(std::set<std::string> installed = AllPrograms());
  [[noreturn]] void Start(const std::string& name) override;

  static std::set<std::string> AllPrograms();

 private:
  std::set<std::string> installed_;  // upper case
};

std::string UpperCase(std::string text);

}  // namespace program
