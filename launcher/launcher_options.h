#pragma once

#include <optional>
#include <string>
#include <vector>

namespace launcher {

// What the student asked for on the command line.
struct LauncherOptions {
  enum class Action { kStart, kHelp, kVersion };
  Action action = Action::kStart;
  std::optional<std::string> data_folder;    // --data DIR
  std::optional<std::string> course_folder;  // --course DIR
  bool reset = false;                        // --reset
  bool yes = false;                          // --yes: a reset without the question
  bool no_start = false;                     // --no-start: ready the folder, start nothing
};

struct ParsedOptions {
  std::optional<LauncherOptions> options;
  std::string error;  // set when options is empty: what was wrong, for the usage message
};

// Reads the arguments after the program name. Accepts "--data DIR" and "--data=DIR" (likewise
// --course), and "--" before nothing more. --help and --version win over everything else.
ParsedOptions ParseOptions(const std::vector<std::string>& arguments);

// The text of --help.
std::string UsageText();

}  // namespace launcher
