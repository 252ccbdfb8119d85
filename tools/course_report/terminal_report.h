#pragma once

#include <ostream>
#include <vector>

#include "tools/course_report/class_figures.h"
#include "tools/course_report/student_record.h"

namespace course_report {

// Lines of the terminal report hold at most this many characters.
inline constexpr int kTerminalWidth = 80;

// The students' table and the class figures as plain text lines for an 80-column terminal. A
// name too long for its column stands on a line of its own above the student's figures.
void WriteTerminalReport(std::ostream& out, const std::vector<StudentRecord>& students,
                         const ClassFigures& figures);

}  // namespace course_report
