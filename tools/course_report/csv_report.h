#pragma once

#include <ostream>
#include <vector>

#include "tools/course_report/student_record.h"

namespace course_report {

// One row per student after a row of column names:
//   student, folder, answers_date ("2026-12-22 10:40", local time; empty without a file),
//   then for verbal, math and tswe in turn: SECTION_right, SECTION_wrong, SECTION_omitted,
//   SECTION_raw (a decimal number, "." before any fraction), SECTION_scaled,
//   and problem (empty for a scored student; else why there are no scores, and the score
//   columns stay empty).
// Fields are separated by commas and quoted where they hold a comma, a quote or a line end; a
// text field that a spreadsheet would take for a formula gets a leading apostrophe.
void WriteCsv(std::ostream& out, const std::vector<StudentRecord>& students);

}  // namespace course_report
