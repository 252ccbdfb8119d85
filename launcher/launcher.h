#pragma once

#include <string>
#include <vector>

#include "launcher/student_folder.h"

namespace launcher {

// What the launcher finds around it.
struct LauncherContext {
  std::string own_folder;  // the folder of the launcher's own executable
  EnvironmentLookup environment;
};

// The whole launcher: reads the options, finds the installation, makes and locks the student's
// course folder, brings it up to date and starts the course's first program there in place of
// the launcher. Returns only when it does not start the course, with the exit status; messages
// go to the standard error (help and version to the standard output).
int RunLauncher(const std::vector<std::string>& arguments, const LauncherContext& context);

}  // namespace launcher
