#pragma once

#include <set>
#include <string>

#include "program/program_control.h"

namespace program {

// Knows which programs are installed (names match without regard to case) and leaves the run
// with HandOverRecorded, the name as given, instead of starting anything.
class RecordingLauncher : public ProgramLauncher {
 public:
  explicit RecordingLauncher(std::set<std::string> installed = AllPrograms());
  [[noreturn]] void Start(const std::string& name) override;

  static std::set<std::string> AllPrograms();

 private:
  std::set<std::string> installed_;  // upper case
};

}  // namespace program
