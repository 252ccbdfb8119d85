/*
 * Runs RefreshCourseFolder and EraseAnswers on real folders: each test gets a scratch copy of the
 * shipped course and an empty student folder beside it. Where a test needs the two level, it
 * refreshes once, changes one side, refreshes again and compares the list of copied names and the
 * bytes on disk. That first refresh also gives the copies the times by which a later one
 * recognises them as unchanged.
 */
#include "launcher/course_refresh.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "program/testing/file_bytes.h"
#include "program/testing/program_harness.h"

namespace launcher {
namespace {
namespace fs = std::filesystem;

using program::test_support::FileBytes;

void Write(const fs::path& path, const std::string& bytes) {
  // Binary mode keeps the line ends as given, and the stream closes at the end of the statement,
  // so the bytes are in the file before a refresh reads it.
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
    // Without a recursive option this takes the top-level files only. Tests may alter the copy
    // freely, as the shipped course itself is not touched.
    fs::copy(ShippedCourse(), course);
    fs::create_directory(folder);
  }
  // Declared first because the two paths below are built from it, and members are initialised in
  // declaration order.
  program::test_support::TemporaryDirectory scratch;
  const fs::path course = fs::path(scratch.path()) / "course";
  const fs::path folder = fs::path(scratch.path()) / "student";
};

TEST_F(CourseRefreshTest, FirstStartCopiesTheWholeCourseForTheStudentAlone) {
  const RefreshResult result = RefreshCourseFolder(course, folder);
  ASSERT_EQ(result.error, "");
  ExpectSameFiles(ShippedCourse(), folder);
  // This count holds only while every entry of the shipped course is a regular file without a
  // leading dot, since a refresh passes over others.
  EXPECT_EQ(result.copied.size(),
            static_cast<std::size_t>(std::distance(fs::directory_iterator(course), {})));
  struct stat info {};
  ASSERT_EQ(::stat((folder / "T1B").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(RefreshCourseFolder(course, folder).copied, std::vector<std::string>{})
      << "nothing to take in a second time";
}

// The student's answers have 100 and 8 lines against 101 and 9 in the changed course, so by size
// alone the rule for ordinary files would replace them. NOTES has no counterpart in the course and
// must survive as well.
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
  // Both answers files are now simply missing, which is what lets them in; the rest is unchanged,
  // so these two are the whole list.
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
    // The link names are shaped like temporary files of each course file: a dot, the name, ~ and
    // this process's number. Writing through one would change `outside`, so its bytes are checked
    // afterwards.
    fs::create_symlink(outside, folder / ("." + name + "~" + std::to_string(::getpid())));
  }
  ASSERT_EQ(RefreshCourseFolder(course, folder).error, "");
  EXPECT_EQ(FileBytes(outside), "not to be written");
  ExpectSameFiles(course, folder);
}

TEST_F(CourseRefreshTest, WhatIsNoPlainFileInTheStudentsFolderGivesWayToTheCourseFile) {
  ASSERT_EQ(RefreshCourseFolder(course, folder).error, "");
  const std::string outside = scratch.path() + "/outside";
  Write(outside, "the student's notes");
  const std::string answers_elsewhere = scratch.path() + "/answers";
  Write(answers_elsewhere, Lines(3, "E"));
  // Each would block an open for ever, read without end, abort a stream or write elsewhere.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> lay;
  };
  const Case cases[] = {
      {"VELKB3", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"VELKB4", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"VELKB5", [](const fs::path& p) { fs::create_directory(p); }},
      {"VELKB6", [&](const fs::path& p) { fs::create_symlink(outside, p); }},
      {"VELKB7", [&](const fs::path& p) { fs::create_symlink(scratch.path() + "/none", p); }},
      {"T1B", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    // Each obstacle takes the place of the good copy from the first refresh. An ASSERT_EQ in a
    // lambda leaves only that lambda, so after a failed mkfifo the loop still goes on.
    fs::remove(folder / c.name);
    c.lay(folder / c.name);
  }
  // An answers file kept elsewhere through a link is the student's choice, and stays.
  fs::remove(folder / "T1A");
  fs::create_symlink(answers_elsewhere, folder / "T1A");

  const RefreshResult result = RefreshCourseFolder(course, folder);
  ASSERT_EQ(result.error, "");
  // T1B is listed although it is an answers file: a pipe is not a plain file, so the rule that
  // answers stay does not cover it. T1A, a link to a regular file, is covered and therefore not
  // listed.
  EXPECT_EQ(result.copied,
            (std::vector<std::string>{"T1B", "VELKB3", "VELKB4", "VELKB5", "VELKB6", "VELKB7"}));
  for (const Case& c : cases) {
    // symlink_status looks at the entry itself; following links would let a link to a regular file
    // pass as a copy.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder / c.name))) << c.name;
  }
  ExpectSameFiles(course, folder, {"T1A"});
  EXPECT_TRUE(fs::is_symlink(folder / "T1A"));
  EXPECT_EQ(FileBytes(answers_elsewhere), Lines(3, "E"));
  EXPECT_EQ(FileBytes(outside), "the student's notes");
}

TEST_F(CourseRefreshTest, AFolderWithSomethingInItIsLeftToTheStudent) {
  // With `work` inside, VELKB5 cannot be removed as an empty folder, and the refresh stops there.
  // The obstacle is on the student's side, so course_unreadable stays false.
  fs::create_directories(folder / "VELKB5" / "work");
  const RefreshResult result = RefreshCourseFolder(course, folder);
  EXPECT_FALSE(result.course_unreadable);
  EXPECT_EQ(result.error, (folder / "VELKB5").string() +
                              " is a folder, where the course keeps a file of that name; move it "
                              "elsewhere and start again");
  EXPECT_TRUE(fs::exists(folder / "VELKB5" / "work"));
}

TEST_F(CourseRefreshTest, AnUnchangedCopyIsKnownByItsSizeAndTimeAndAChangedOneByItsText) {
  ASSERT_EQ(RefreshCourseFolder(course, folder).error, "");
  // Same size, another time: read, found the same, and only stamped.
  const std::string velkb0 = FileBytes(folder / "VELKB0");
  // The new time breaks the match of size and time, so both files are read; equal bytes then give
  // the copy its course file's time back without listing it as copied.
  fs::last_write_time(folder / "VELKB0", fs::file_time_type::clock::now());
  // Same size, another text and time: copied again.
  std::string changed = FileBytes(folder / "VELKB1");
  // Changing one byte keeps the size, so only the new time from the write below makes the refresh
  // compare the text.
  changed[0] = changed[0] == 'x' ? 'y' : 'x';
  Write(folder / "VELKB1", changed);
  // A leftover of a write killed halfway goes, though its file is up to date.
  Write(folder / ".VELKB2~Ab12Cd", "half a file");
  EXPECT_EQ(RefreshCourseFolder(course, folder).copied, std::vector<std::string>{"VELKB1"});
  EXPECT_EQ(FileBytes(folder / "VELKB0"), velkb0);
  EXPECT_EQ(fs::last_write_time(folder / "VELKB0"), fs::last_write_time(course / "VELKB0"));
  ExpectSameFiles(course, folder);
  EXPECT_FALSE(fs::exists(folder / ".VELKB2~Ab12Cd"));
}

// A missing course is reported before the student's folder is opened. In the second call the
// course can be listed and the target cannot be opened, which turns the flag and the message
// round.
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
