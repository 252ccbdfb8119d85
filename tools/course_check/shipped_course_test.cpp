#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tools/course_check/course_check.h"
#include "tools/course_check/course_programs.h"
#include "tools/course_check/report.h"
#include "tools/course_check/test_paths.h"

namespace course_check {
namespace {

TEST(ShippedCourseTest, PassesEveryCheckWithoutErrorOrWarning) {
  const std::filesystem::path course = fixtures::ShippedCourseDirectory();
  ASSERT_TRUE(std::filesystem::is_directory(course)) << course;
  const std::vector<Finding> findings = CheckCourse(course, CoursePrograms());
  std::ostringstream report;
  WriteReport(report, findings, course);
  EXPECT_TRUE(findings.empty()) << report.str();
}

}  // namespace
}  // namespace course_check
