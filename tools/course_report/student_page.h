#pragma once

#include <ostream>
#include <string>

#include "tools/course_report/student_record.h"

namespace course_report {

// The anchor of the student's page within the HTML report: "student-3" for the third student.
std::string StudentPageId(int index);

// One student's page of the HTML report: the figures of the three analyses, the skill areas in
// the order of study, the questions answered incorrectly with the answer and the key, and how far
// the student got. The page starts on a new sheet when printed.
void WriteStudentPage(std::ostream& out, const StudentRecord& student, int index);

}  // namespace course_report
