#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace course_check::fixtures {

// CTest names the source tree and the programs' folder in the environment; a test binary run
// by hand falls back on the tree and the build it comes from.
inline std::string FromEnvironment(const char* name, const char* built_value) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : built_value;
}

// The course shipped in the source tree.
inline std::filesystem::path ShippedCourseDirectory() {
  return std::filesystem::path(FromEnvironment("COURSE_SOURCE_DIR", COURSE_CHECK_SOURCE_DIR)) /
         "course";
}

inline std::filesystem::path CourseCheckCommand() {
  return std::filesystem::path(FromEnvironment("COURSE_BIN_DIR", COURSE_CHECK_BIN_DIR)) /
         "course-check";
}

}  // namespace course_check::fixtures
