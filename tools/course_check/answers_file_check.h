#pragma once

#include <string>
#include <vector>

#include "tools/course_check/course_program.h"
#include "tools/course_check/finding.h"

namespace course_check {

// Checks a program's answers file: one answer code per question, nothing else.
void CheckAnswersFile(const std::vector<std::string>& lines, const CourseProgram& program,
                      FileFindings& findings);

}  // namespace course_check
