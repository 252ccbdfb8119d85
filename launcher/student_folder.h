#pragma once

#include <functional>
#include <optional>
#include <string>

namespace launcher {

// The value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string&)>;
// The process's environment; without HOME, the home folder of the account.
EnvironmentLookup ProcessEnvironment();

// Where the student's course folder is when no --data is given: $SAT_COURSE_DATA, else
// $XDG_DATA_HOME/sat-course (only an absolute XDG_DATA_HOME counts), else
// $HOME/.local/share/sat-course. Empty variables count as not set. Nothing when there is no home.
std::optional<std::string> DefaultStudentFolder(const EnvironmentLookup& environment);

// Whether a folder may hold a new folder on the way to the course folder `course_folder`:
// empty when it may, else why not.
using ParentCheck =
    std::function<std::string(const std::string& parent, const std::string& course_folder)>;

// Makes the folder and whatever parents are missing, each new one with mode 0700 (an existing
// folder keeps its mode). Returns an empty text on success, else what went wrong. With
// `check_parent`, every existing folder that a new one is to be made in is checked first (by its
// real path, which the new one is then made under), so that nothing is left behind in a folder
// that the course folder may not lie in; its refusal is returned as it is.
std::string MakeStudentFolder(const std::string& folder, const ParentCheck& check_parent = {});

}  // namespace launcher
