/*
 * Checks the stems read from the course's real bank and from a made folder that lacks a file. The
 * first test depends on the course files being found through CourseFolder; the second writes its
 * own bank file and needs nothing installed.
 */
#include "tools/course_report/question_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tools/course_report/testing/class_folders.h"

namespace course_report {
namespace {

// The course in the source tree: COURSE_SOURCE_DIR names the tree's top, and without it the tests
// must run from there.
std::string CourseFolder() {
  const char* source = std::getenv("COURSE_SOURCE_DIR");
  return std::string(source ? source : ".") + "/course";
}

TEST(QuestionTextsTest, FirstLinesFromTheCoursesOwnBankInUnicode) {
  std::string problem;
  const std::map<int, std::string> lines =
      FirstLinesOfQuestions(CourseFolder(), {1, 46, 51}, problem);
  EXPECT_EQ(problem, "");
  EXPECT_EQ(lines.at(1), "FRAGILE:");
  // Code page 437's 0xFD is a superscript two, 0xF8 a degree sign; the screen's padding goes.
  EXPECT_EQ(lines.at(46), "What is the value of 18 - 3(2 - 5) + 4\u00b2?");
  EXPECT_EQ(lines.at(51),
            "In a triangle, one angle measures 40\u00b0, and the other two angles are equal. What "
            "is the measure of each of the other two angles?");
}

TEST(QuestionTextsTest, AMissingBankFileOrCourseIsToldAndTheOthersStillRead) {
  test_support::ClassFolders folders;
  const std::string course = folders.PathOf("course");
  std::filesystem::create_directories(course);
  // The unnamed stream closes at the end of this statement, so the line is on disk before it is
  // read. Question 1 is looked up in this file, question 46 in the absent VELKB9.
  std::ofstream(course + "/VELKB0", std::ios::binary) << "ONE:   \r\n";
  std::string problem;
  const std::map<int, std::string> lines = FirstLinesOfQuestions(course, {1, 46}, problem);
  EXPECT_EQ(lines, (std::map<int, std::string>{{1, "ONE:"}}));
  EXPECT_NE(problem.find("/VELKB9: cannot be read (error 53)"), std::string::npos) << problem;

  problem.clear();
  EXPECT_TRUE(FirstLinesOfQuestions("", {1}, problem).empty());
  EXPECT_EQ(problem, "no course files found (give --course DIR)");
}

}  // namespace
}  // namespace course_report
