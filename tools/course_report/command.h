#pragma once

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

namespace course_report {

// Exit statuses of course-report; when several apply, the highest is given.
namespace exit_status {
inline constexpr int kDone = 0;          // every student scored, every report written
inline constexpr int kUnscored = 1;      // some students have no scores (each is named)
inline constexpr int kBadUsage = 2;      // an unknown option, a missing value, no folder given
inline constexpr int kNotFound = 3;      // a folder or a pattern of homes found no course folder
inline constexpr int kNotWritten = 4;    // a report could not be written
inline constexpr int kNotPermitted = 5;  // some course folders may not be read by this user
}  // namespace exit_status

// The whole command: `arguments` without the program's name; the terminal report and notes go to
// `out`, problems to `err`. `now` dates the HTML page.
int RunCourseReport(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                    std::time_t now);

}  // namespace course_report
