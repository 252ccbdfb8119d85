#pragma once

#include <optional>
#include <string>

#include "program/course_description.h"

namespace launcher {

// Where the course's programs and its shipped files are, found from the launcher's own file.
struct Installation {
  std::string programs;  // the folder that holds ZORIN and the other programs
  std::string course;    // the installed course files; empty when there are none
};

// The program a session starts with.
inline constexpr const char* kFirstProgram = course::kMainMenu;

// The layout around the folder `bin` that holds the launcher: the programs in
// bin/../libexec/sat-course (installed), else beside the launcher (a build tree); the course in
// bin/../share/sat-course/course. Nothing when neither folder has the first program.
std::optional<Installation> FindInstallation(const std::string& bin);

// The folder of the running executable, from /proc/self/exe; empty when it cannot be read.
std::string OwnFolder();

}  // namespace launcher
