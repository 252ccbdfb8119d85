#pragma once

#include <optional>
#include <string>

#include "program/program_control.h"

namespace program {

// Starts a program of the course in place of the running one (exec, no arguments). Programs are
// looked for only in the directory of the running program's own executable, never through PATH
// or the current directory (which holds the student's data files), and names match without
// regard to case.
class ExecLauncher : public ProgramLauncher {
 public:
  // Looks in the directory of /proc/self/exe.
  ExecLauncher();
  explicit ExecLauncher(std::string directory) : directory_(std::move(directory)) {}

  // Throws ProgramError: 53 when there is no such program, else the number for the failure.
  [[noreturn]] void Start(const std::string& name) override;

  // The path of the program by that name: a regular file whose name equals it, or else equals it
  // without regard to case (the first such in name order).
  std::optional<std::string> Find(const std::string& name) const;

  const std::string& directory() const { return directory_; }

 private:
  std::string directory_;
};

}  // namespace program
