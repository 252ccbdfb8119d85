#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/course_check/course_program.h"
#include "tools/course_check/finding.h"

namespace course_check {

// Checks the course files that the given programs read from one directory. The findings come
// file by file, in the order the programs use the files, each file's by line; last, files that
// look like course files but that no program reads.
std::vector<Finding> CheckCourse(const std::filesystem::path& directory,
                                 const std::vector<CourseProgram>& programs);

// How to check a folder that this user may not read.
std::string RunAsOwnerHint(const std::string& directory);

}  // namespace course_check
