#pragma once

#include <ctime>
#include <ostream>
#include <vector>

#include "tools/course_report/class_figures.h"
#include "tools/course_report/student_record.h"

namespace course_report {

// One page holding everything it shows: the students' table, the class figures, a histogram of
// the scaled scores of each section and a bar chart of the skill areas. Its style and pictures
// are inline; it refers to nothing outside itself and runs no script. The markup is also
// well-formed XML.
void WriteHtmlPage(std::ostream& out, const std::vector<StudentRecord>& students,
                   const ClassFigures& figures, std::time_t made);

}  // namespace course_report
