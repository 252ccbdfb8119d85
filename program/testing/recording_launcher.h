#pragma once

#include <set>
#include <string>

#include "program/program_control.h"

namespace program {

// What a RecordingLauncher throws in place of starting a program: the name as given. The test
// harness's run (RunUntilWaiting) catches it.
struct HandOverRecorded {
  std::string program;
};

// Knows which programs are installed (names match without regard to case) and leaves the run
// with HandOverRecorded instead of starting anything.
class RecordingLauncher : public ProgramLauncher {
 public:
  explicit RecordingLauncher(std::set<std::string> installed = AllPrograms());
  [[noreturn]] void Start(const std::string& name) override;

  static std::set<std::string> AllPrograms();

 private:
  std::set<std::string> installed_;  // upper case
};

}  // namespace program
