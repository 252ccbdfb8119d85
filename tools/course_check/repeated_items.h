#pragma once

#include <string>
#include <vector>

#include "tools/course_check/course_program.h"
#include "tools/course_check/finding.h"

namespace course_check {

// One question as a student meets it: what it asks and the text of its keyed choice.
struct CourseItem {
  const CourseProgram* program;
  int question;
  std::string file;
  int line;                  // the stem's line in the file
  std::string stem;          // as the file holds them
  std::string keyed_choice;  // without its "(X)"
};

// The questions of one question bank file that have a stem and a keyed choice; none while the
// file lacks lines.
std::vector<CourseItem> ItemsOf(const std::vector<std::string>& lines, const CourseProgram& program,
                                int group, const std::string& file);

// Warns at every item that repeats one met before it, in the same program or another (the guide
// and the test): the same stem with the same keyed choice, whatever the choice's letter, the
// case, the blanks that lay the text out in rows, or the closing punctuation.
void ReportRepeatedItems(const std::vector<CourseItem>& items, std::vector<Finding>& all);

}  // namespace course_check
