#include "launcher/course_refresh.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "program/testing/file_bytes.h"
#include "program/testing/program_harness.h"

namespace launcher {
namespace {
namespace fs = std::filesystem;

using program::test_support::FileBytes;

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Lines(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line + "\r\n";
  return text;
}

fs::path ShippedCourse() {
  const char* source = std::getenv("COURSE_SOURCE_DIR");
  if (source == nullptr)
    throw std::runtime_error("COURSE_SOURCE_DIR is not set: run through ctest");
  return fs::path(source) / "course";
}

// Every regular file of `course` is in `folder` byte for byte, but for the ones named.
void ExpectSameFiles(const fs::path& course, const fs::path& folder,
                     const std::set<std::string>& except = {}) {
  for (const auto& entry : fs::directory_iterator(course)) {
    const std::string name = entry.path().filename().string();
    if (except.count(name) != 0) continue;
    EXPECT_TRUE(FileBytes(folder / name) == FileBytes(entry.path())) << name << " differs";
  }
}

class CourseRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(ShippedCourse(), course);
    fs::create_directory(folder);
  }
  program::test_support::TemporaryDirectory scratch;
  const fs::path course = fs::path(scratch.path()) / "course";
  const fs::path folder = fs::path(scratch.path()) / "student";
};

TEST_F(CourseRefreshTest, FirstStartCopiesTheWholeCourseForTheStudentAlone) {
  const RefreshResult result = RefreshCourseFolder(course, folder);
  ASSERT_EQ(result.error, "");
  ExpectSameFiles(ShippedCourse(), folder);
  EXPECT_EQ(result.copied.size(),
            static_cast<std::size_t>(std::distance(fs::directory_iterator(course), {})));
  struct stat info {};
  ASSERT_EQ(::stat((folder / "T1B").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(RefreshCourseFolder(course, folder).copied, std::vector<std::string>{})
      << "nothing to take in a second time";
}

TEST_F(CourseRefreshTest, TakesInChangedAndNewFilesButNeverReplacesAnswers) {
  ASSERT_EQ(RefreshCourseFolder(course, folder).error, "");
  const std::string student_t1b = Lines(100, "A");
  const std::string student_t1a = Lines(8, "B");
  Write(folder / "T1B", student_t1b);
  Write(folder / "T1A", student_t1a);
  Write(folder / "NOTES", "the student's own file");
  // The author changes a question bank file and the fresh answers files, and adds a file.
  Write(course / "VELKA1", "A changed first line\r\n" + FileBytes(course / "VELKA1"));
  Write(course / "T1B", Lines(101, "P"));
  Write(course / "T1A", Lines(9, "P"));
  Write(course / "MESS1B99", "0\r\n");

  const RefreshResult result = RefreshCourseFolder(course, folder);
  ASSERT_EQ(result.error, "");
  EXPECT_EQ(result.copied, (std::vector<std::string>{"MESS1B99", "VELKA1"}));
  ExpectSameFiles(course, folder, {"T1B", "T1A"});
  EXPECT_EQ(FileBytes(folder / "T1B"), student_t1b);
  EXPECT_EQ(FileBytes(folder / "T1A"), student_t1a);
  EXPECT_EQ(FileBytes(folder / "NOTES"), "the student's own file");
}

TEST_F(CourseRefreshTest, AnAnswersFileThatIsGoneIsMadeAgainAndTheOtherStays) {
  ASSERT_EQ(RefreshCourseFolder(course, folder).error, "");
  Write(folder / "T1B", Lines(100, "C"));
  fs::remove(folder / "T1A");
  ASSERT_EQ(RefreshCourseFolder(course, folder).copied, std::vector<std::string>{"T1A"});
  EXPECT_EQ(FileBytes(folder / "T1A"), FileBytes(course / "T1A"));
  EXPECT_EQ(FileBytes(folder / "T1B"), Lines(100, "C"));
}

TEST_F(CourseRefreshTest, ResetErasesBothAnswersFilesSoThatFreshOnesComeIn) {
  ASSERT_EQ(RefreshCourseFolder(course, folder).error, "");
  Write(folder / "T1B", Lines(100, "D"));
  fs::remove(folder / "T1A");  // one already gone is no failure
  ASSERT_EQ(EraseAnswers(folder), "");
  EXPECT_FALSE(fs::exists(folder / "T1B"));
  ASSERT_EQ(RefreshCourseFolder(course, folder).copied, (std::vector<std::string>{"T1A", "T1B"}));
  ExpectSameFiles(course, folder);
}

TEST_F(CourseRefreshTest, LeavesOutWhatIsNoCourseFile) {
  Write(course / ".sat-course.lock", "process 1\n");
  Write(course / ".T1B~123", "half a file");
  fs::create_directory(course / "drafts");
  const RefreshResult result = RefreshCourseFolder(course, folder);
  ASSERT_EQ(result.error, "");
  for (const char* name : {".sat-course.lock", ".T1B~123", "drafts"}) {
    EXPECT_FALSE(fs::exists(folder / name)) << name;
  }
}

TEST_F(CourseRefreshTest, WritesNothingThroughALinkLaidWhereACopyIsMade) {
  const std::string outside = scratch.path() + "/outside";
  Write(outside, "not to be written");
  for (const auto& entry : fs::directory_iterator(course)) {
    const std::string name = entry.path().filename().string();
    fs::create_symlink(outside, folder / ("." + name + "~" + std::to_string(::getpid())));
  }
  ASSERT_EQ(RefreshCourseFolder(course, folder).error, "");
  EXPECT_EQ(FileBytes(outside), "not to be written");
  ExpectSameFiles(course, folder);
}

TEST_F(CourseRefreshTest, SaysWhichSideFailed) {
  const RefreshResult no_course = RefreshCourseFolder(scratch.path() + "/none", folder);
  EXPECT_TRUE(no_course.course_unreadable);
  EXPECT_NE(no_course.error.find("cannot read the course folder " + scratch.path() + "/none"),
            std::string::npos)
      << no_course.error;

  const RefreshResult no_folder = RefreshCourseFolder(course, scratch.path() + "/none");
  EXPECT_FALSE(no_folder.course_unreadable);
  EXPECT_TRUE(no_folder.error.starts_with("cannot write " + scratch.path() + "/none/"))
      << no_folder.error;
}

}  // namespace
}  // namespace launcher
