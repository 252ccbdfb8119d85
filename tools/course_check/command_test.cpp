#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "program/testing/program_harness.h"
#include "program/testing/run_command.h"
#include "program/testing/student_process.h"
#include "tools/course_check/test_paths.h"

namespace {

namespace fs = std::filesystem;

struct CommandRun {
  int status;
  std::string output;
};

// Runs course-check in `directory` with the given arguments (already quoted).
CommandRun CourseCheck(const std::string& directory, const std::string& arguments) {
  const fs::path output =
      fs::path(directory).parent_path() / (fs::path(directory).filename().string() + ".out");
  const std::string command = "cd '" + directory + "' && '" +
                              course_check::fixtures::CourseCheckCommand().string() + "' " +
                              arguments + " >'" + output.string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  std::ifstream in(output);
  std::ostringstream text;
  text << in.rdbuf();
  fs::remove(output);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void ReplaceLine(const fs::path& file, int n, const std::string& text) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::vector<std::string> lines = Lines(bytes.str());
  lines.at(n - 1) = text + "\r";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  for (const std::string& line : lines) out << line << "\n";
}

TEST(CourseCheckCommandTest, NamesEachMissingFileAndFailsOnErrors) {
  program::test_support::TemporaryDirectory empty;
  const CommandRun run = CourseCheck(empty.path(), "'" + empty.path() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(empty.path() + "/VELKB0: error: the file is missing; VELKB reads it "
                                           "for questions 1 to 5"),
            std::string::npos)
      << run.output;
  for (const char* name : {"VELKB19", "MESS1B32", "T1B", "VELKA1", "MESS1A50", "MESS1A51", "T1A"}) {
    EXPECT_NE(run.output.find("/" + std::string(name) + ": error: the file is missing"),
              std::string::npos)
        << name;
  }
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "course-check: " + std::to_string(lines.size() - 1) +
                              " errors and no warnings in " + empty.path());
}

TEST(CourseCheckCommandTest, ChecksTheCurrentDirectoryByDefault) {
  program::test_support::TemporaryDirectory empty;
  const CommandRun run = CourseCheck(empty.path(), "");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output.rfind("VELKB0: error: the file is missing", 0), 0u) << run.output;
  EXPECT_NE(run.output.find(" in .\n"), std::string::npos) << run.output;
}

void CopyShippedCourse(const std::string& directory) {
  fs::copy(course_check::fixtures::ShippedCourseDirectory(), directory,
           fs::copy_options::recursive);
}

TEST(CourseCheckCommandTest, PassesTheShippedCourseAndFindsAFaultPutIntoIt) {
  program::test_support::TemporaryDirectory copy;
  CopyShippedCourse(copy.path());
  const CommandRun clean = CourseCheck(copy.path(), "");
  EXPECT_EQ(clean.status, 0) << clean.output;

  struct LineChange {
    const char* file;
    int line;
    const char* text;
  };
  const struct {
    const char* fault;
    std::vector<LineChange> changes;
    int status;
    const char* says;
  } faults[] = {
      {"choice without its parenthesis",
       {{"VELKA0", 2, "A) a choice without its parenthesis"}},
       1,
       "VELKA0:2: error: question 1, choice A: the line begins with \"A) \", not \"(A)\""},
      {"diagnostic question 10, keyed B, as the guide's first question, keyed D",
       {{"VELKA0", 1, "Transient"}, {"VELKA0", 5, "(D) permanent"}},
       0,
       "VELKA0:1: warning: question 1 is the same item as VELKB's question 10 (VELKB1, line "
       "49)"},
  };
  for (const auto& f : faults) {
    program::test_support::TemporaryDirectory broken_copy;
    CopyShippedCourse(broken_copy.path());
    for (const LineChange& change : f.changes) {
      ReplaceLine(fs::path(broken_copy.path()) / change.file, change.line, change.text);
    }
    const CommandRun broken = CourseCheck(broken_copy.path(), "");
    EXPECT_EQ(broken.status, f.status) << f.fault << "\n" << broken.output;
    EXPECT_NE(broken.output.find(f.says), std::string::npos) << f.fault << "\n" << broken.output;
  }
}

TEST(CourseCheckCommandTest, EachRefusalNamesTheProgramAndHasItsStatus) {
  program::test_support::TemporaryDirectory directory;
  ASSERT_EQ(::chmod(directory.path().c_str(), 0755), 0);
  const std::string file = directory.path() + "/VELKB0";
  const std::string closed = directory.path() + "/closed";
  std::ofstream(file) << "x\r\n";
  fs::create_directory(closed);
  ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
  program::test_support::HandToStudent(directory.path(), 0755);
  // Run as the student, the folder closed to the student is another user's, root's.
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(closed.c_str(), 0), 0);
  }
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string says;
  } cases[] = {
      {{directory.path() + "/none"},
       2,
       "course-check: " + directory.path() + "/none: no such folder"},
      {{file}, 2, "course-check: " + file + ": not a folder"},
      {{directory.path(), file}, 2, "course-check: one folder at most"},
      {{"--bogus"}, 2, "course-check: unknown option --bogus"},
      {{closed},
       3,
       "course-check: " + closed +
           ": permission denied. Run course-check as the folder's owner "
           "or as root: sudo course-check " +
           closed + " (where there is no sudo: su -c"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> command = {course_check::fixtures::CourseCheckCommand()};
    command.insert(command.end(), c.arguments.begin(), c.arguments.end());
    const program::test_support::CommandResult run =
        program::test_support::RunCommand(command, {.as_student = true});
    if (!run.not_run.empty()) GTEST_SKIP() << run.not_run;
    EXPECT_EQ(run.status, c.status) << c.arguments[0] << "\n" << run.err;
    EXPECT_EQ(run.err.rfind(c.says, 0), 0u) << c.arguments[0] << "\n" << run.err;
  }
}

TEST(CourseCheckCommandTest, AnAccommodationsFileIsNamedInTheSummary) {
  program::test_support::TemporaryDirectory directory;
  std::ofstream(fs::path(directory.path()) / "draft") << "kim 9\n";
  const CommandRun run = CourseCheck(directory.path(), "--accommodations draft");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("draft:1: error: "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("\ncourse-check: 1 error and "), std::string::npos) << run.output;
  EXPECT_NE(run.output.find(" warning in draft\n"), std::string::npos) << run.output;
}

TEST(CourseCheckCommandTest, RefusesWhatIsNotOneDirectory) {
  program::test_support::TemporaryDirectory directory;
  std::ofstream(fs::path(directory.path()) / "VELKB0") << "x\r\n";
  const struct {
    const char* arguments;
  } cases[] = {{"one two"}, {"VELKB0"}, {"no-such-directory"}};
  for (const auto& c : cases) {
    const CommandRun run = CourseCheck(directory.path(), c.arguments);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_NE(run.output.find("usage: course-check [DIR]"), std::string::npos) << c.arguments;
  }
}

}  // namespace
