#pragma once

#include <string>
#include <vector>

#include "tools/course_check/course_program.h"
#include "tools/course_check/finding.h"

namespace course_check {

// Twelve lines per question: the stem, choices A to E, the hint, and five explanations (for a
// Math question: the solution and the strategy).
inline constexpr int kLinesPerQuestion = 12;

// Checks the question bank file of one group of a program's questions.
void CheckQuestionBank(const std::vector<std::string>& lines, const CourseProgram& program,
                       int group, FileFindings& findings);

}  // namespace course_check
