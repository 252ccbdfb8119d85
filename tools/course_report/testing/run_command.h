#pragma once

#include <string>
#include <vector>

namespace course_report::test_support {

struct CommandOutcome {
  bool finished = false;  // false: killed when its time was up
  int status = -1;        // exit status when it finished normally
  std::string out;
  std::string err;
};

// Runs a program with the arguments (argv[0] first) and, when `as_nobody`, as the user nobody
// (the caller being the superuser); its output is collected. The program is killed after
// `seconds`.
CommandOutcome RunCommand(const std::vector<std::string>& argv, int seconds, bool as_nobody = false,
                          const std::vector<std::string>& extra_environment = {});

// The user and group id of nobody.
inline constexpr unsigned kNobody = 65534;

}  // namespace course_report::test_support
