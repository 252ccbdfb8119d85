#pragma once

#include <ostream>
#include <vector>

#include "tools/course_report/student_record.h"

namespace course_report {

// One row per student after a row of column names:
//   student, folder, answers_date ("2026-12-22 10:40", local time; empty without a file),
//   then for verbal, math and tswe in turn: SECTION_right, SECTION_wrong, SECTION_omitted,
//   SECTION_raw (a decimal number, "." before any fraction), SECTION_scaled,
//   problem (empty for a scored student; else why there are no scores, and the score
//   columns stay empty),
//   then for verbal, math and tswe in turn: SECTION_passed ("P"), SECTION_not_reached ("-"; the
//   two together are SECTION_omitted), SECTION_started ("yes", or "no" for a section without an
//   answer other than "-", which the class figures leave out),
//   furthest (the last question with an answer other than "-", 0 for none) and full_name (from
//   the account database; empty where none is set), scored_from ("T1B", or the start of the
//   Testing Mode record scored, "2026-12-25T15:42:01+01:00") and time ("standard", "untimed" or
//   the factor of an extended time, "x1.5").
// Fields are separated by commas and quoted where they hold a comma, a quote or a line end; a
// text field that a spreadsheet would take for a formula gets a leading apostrophe.
void WriteCsv(std::ostream& out, const std::vector<StudentRecord>& students);

// The answers scored, one row per student after a row of column names:
//   student, full_name, folder, furthest (as in the scores file), then q1 to q100: the answer of
//   each test question as the answers file holds it: "A" to "E", "P" passed, "-" not reached, an
//   empty field for an empty line, anything else as written (the analysis counts it wrong).
// A student without scores has empty answer columns. Quoting as in WriteCsv.
void WriteAnswersCsv(std::ostream& out, const std::vector<StudentRecord>& students);

}  // namespace course_report
