#pragma once

#include <vector>

#include "tools/course_check/course_program.h"

namespace course_check {

// The two test programs of the course, with the settings and tables they run on.
std::vector<CourseProgram> CoursePrograms();

}  // namespace course_check
