/*
 * Passes the arguments after the program name to RunLauncher and returns its result; argc may be
 * 0.
 */
#include <string>
#include <vector>

#include "launcher/installation.h"
#include "launcher/launcher.h"
#include "launcher/student_folder.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return launcher::RunLauncher(arguments, {launcher::OwnFolder(), launcher::ProcessEnvironment()});
}
