#pragma once

#include <string>
#include <utility>
#include <vector>

namespace launcher::test_support {

struct CommandResult {
  int status = -1;     // the exit status, or 128 plus the signal that ended the command
  std::string output;  // standard output and standard error together
};

// Runs a command to its end in a session of its own, so without a controlling terminal, with
// nothing on its standard input. `env` is set on top of the test's environment; an empty value
// removes the variable.
CommandResult RunCommand(const std::vector<std::string>& argv,
                         const std::vector<std::pair<std::string, std::string>>& env = {});

}  // namespace launcher::test_support
