#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tools/course_report/class_figures.h"
#include "tools/course_report/student_record.h"

namespace course_report {

// Lines of the terminal report hold at most this many characters.
inline constexpr int kTerminalWidth = 80;

// The students' table and the class figures as plain text lines for an 80-column terminal, one
// line per student: a name too long for its column is cut, its last character "~". `texts` holds
// the first line of the questions' texts by number, where the course files could be read.
void WriteTerminalReport(std::ostream& out, const std::vector<StudentRecord>& students,
                         const ClassFigures& figures, const std::map<int, std::string>& texts);

}  // namespace course_report
