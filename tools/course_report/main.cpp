// course-report: every student's scores and the class's figures, from the answers files in the
// students' course folders.

#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "tools/course_report/command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return course_report::RunCourseReport(arguments, std::cout, std::cerr, std::time(nullptr));
}
