#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/course_check/finding.h"

namespace course_check {

// The lines of a course file, without their line ends, as the programs read them. Every line
// must end with CR LF; line ends that do not, and bytes that do not belong in a DOS text file,
// are reported on the way.
std::vector<std::string> ReadCourseLines(std::string_view bytes, FileFindings& findings);

// "1 line", "2 lines".
std::string LinesText(int count);

}  // namespace course_check
