#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace program::test_support {

struct CommandOptions {
  // Set on top of the test's own environment; an empty value removes the variable.
  std::vector<std::pair<std::string, std::string>> env = {};
  // When the command has not ended by then, it is killed with whatever it started.
  std::chrono::seconds time_limit{300};
  // Run as the student (see StudentUser), not as the test's own user. A program named by its
  // path runs from a copy in a folder the student can reach, as the build tree may lie in a
  // folder only its owner may enter (a checkout in a home folder or under `mktemp -d`).
  bool as_student = false;
  // Standard error goes where standard output goes, in the order the two were written.
  bool error_with_output = false;
};

struct CommandResult {
  bool finished = false;  // false: killed when its time was up
  int status = -1;        // the exit status, or 128 plus the signal that ended the command
  std::string out;        // standard output, and standard error with `error_with_output`
  std::string err;
  // Why the command was not run at all, when the test should skip rather than fail: as the
  // student, no place the student may run a copy of the program from. Empty when it was run.
  std::string not_run;
};

// Runs a command (argv[0] looked up in PATH when it has no slash) in a session of its own, so
// without a controlling terminal, with nothing on its standard input, and collects its output.
// It is done when the command itself ends, not when its output does: helpers the command leaves
// behind may hold the pipes open, and are killed then.
CommandResult RunCommand(const std::vector<std::string>& argv, const CommandOptions& options = {});

}  // namespace program::test_support
