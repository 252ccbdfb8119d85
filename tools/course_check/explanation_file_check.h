#pragma once

#include <string>
#include <vector>

#include "tools/course_check/course_program.h"
#include "tools/course_check/finding.h"

namespace course_check {

// Each screen of an explanation file has exactly this many lines, each shown on two rows.
inline constexpr int kLinesPerScreen = 9;

// Checks an explanation (guide) file of a program: the screen count on line 1, then the
// screens of 9 lines.
void CheckExplanationFile(const std::vector<std::string>& lines, const CourseProgram& program,
                          int file_number, FileFindings& findings);

}  // namespace course_check
