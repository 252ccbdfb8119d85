#include "tools/course_check/report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace course_check {
namespace {

std::string Report(const std::vector<Finding>& findings, const char* directory) {
  std::ostringstream out;
  WriteReport(out, findings, directory);
  return out.str();
}

TEST(ReportTest, ErrorsComeBeforeWarningsEachWithFileAndLine) {
  const std::vector<Finding> findings = {
      {Severity::kWarning, "MESS1A5", 3, "a tab. Use blanks."},
      {Severity::kError, "VELKB3", 14, "choice C is empty. Write it."},
      {Severity::kError, "VELKB4", 0, "the file is missing. Write it."},
  };
  EXPECT_EQ(Report(findings, "."),
            "VELKB3:14: error: choice C is empty. Write it.\n"
            "VELKB4: error: the file is missing. Write it.\n"
            "MESS1A5:3: warning: a tab. Use blanks.\n"
            "course-check: 2 errors and 1 warning in .\n");
  EXPECT_TRUE(HasErrors(findings));
}

TEST(ReportTest, NamesFilesInsideTheDirectoryGiven) {
  const std::vector<Finding> findings = {{Severity::kWarning, "T1A", 2, "odd."}};
  EXPECT_EQ(Report(findings, "run/course"),
            "run/course/T1A:2: warning: odd.\n"
            "course-check: no errors and 1 warning in run/course\n");
  EXPECT_FALSE(HasErrors(findings));
}

TEST(ReportTest, CleanCourseGetsTheSummaryAlone) {
  EXPECT_EQ(Report({}, "course"), "course-check: no errors and no warnings in course\n");
}

}  // namespace
}  // namespace course_check
