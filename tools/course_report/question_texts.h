#pragma once

#include <map>
#include <string>
#include <vector>

namespace course_report {

// The course files a report reads question texts from: `--course DIR`, else the installed
// course beside the program (bin/../share/sat-course/course); empty when there is none.
std::string CourseFolderForTexts(const std::string& given);

// The first line of each question's text (its stem) as the course's question bank holds it,
// turned from code page 437 into UTF-8 with each run of blanks made one, by test question number. A
// question whose group file is missing or cannot be read is left out; `problem` then says why
// (once).
std::map<int, std::string> FirstLinesOfQuestions(const std::string& course_folder,
                                                 const std::vector<int>& questions,
                                                 std::string& problem);

}  // namespace course_report
