#pragma once

#include <string_view>

#include "tools/course_check/finding.h"

namespace course_check {

// Reports the bytes of one line (without its line end) that a DOS text file of the course
// should not hold.
void CheckLineBytes(std::string_view line, int line_number, FileFindings& findings);

}  // namespace course_check
