#pragma once

#include <ctime>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tools/course_report/class_figures.h"
#include "tools/course_report/student_record.h"

namespace course_report {

// One page holding everything it shows: the class's scaled scores, the students' table (each name
// leading to the student's own part of the page), a histogram of the scaled scores of each
// section, a bar chart of the skill areas, the questions missed most with the choices picked and
// the first line of their text (`texts`, by question number), then a part per student. Printed,
// the class summary fills the first sheet and each student's part starts a sheet of its own. Its
// style and pictures are inline; it refers to nothing outside itself and runs no script. The markup
// is also well-formed XML.
void WriteHtmlPage(std::ostream& out, const std::vector<StudentRecord>& students,
                   const ClassFigures& figures, std::time_t made,
                   const std::map<int, std::string>& texts);

}  // namespace course_report
