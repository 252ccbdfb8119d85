#include "launcher/student_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>

#include "program/testing/program_harness.h"

namespace launcher {
namespace {

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(StudentFolderTest, ComesFromTheFirstVariableThatNamesOne) {
  using Environment = std::map<std::string, std::string>;
  struct Case {
    Environment environment;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {{{"SAT_COURSE_DATA", "/data"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/s"}}, "/data"},
      {{{"SAT_COURSE_DATA", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/s"}},
       "/xdg/sat-course"},
      {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/s"}}, "/home/s/.local/share/sat-course"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/s"}}, "/home/s/.local/share/sat-course"},
      {{{"SAT_COURSE_DATA", "answers"}}, "answers"},
      {{{"HOME", ""}}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.environment));
    const EnvironmentLookup lookup = [&](const std::string& name) -> std::optional<std::string> {
      const auto found = c.environment.find(name);
      if (found == c.environment.end()) return std::nullopt;
      return found->second;
    };
    EXPECT_EQ(DefaultStudentFolder(lookup), c.folder);
  }
}

TEST(StudentFolderTest, MakesMissingFoldersForTheStudentAloneAndLeavesExistingOnes) {
  program::test_support::TemporaryDirectory root;
  const std::string existing = root.path() + "/home";
  ASSERT_EQ(::mkdir(existing.c_str(), 0755), 0);
  const mode_t umask_before = ::umask(0277);  // a umask that would lock the student out
  const std::string made = MakeStudentFolder(existing + "/.local/share/sat-course");
  ::umask(umask_before);
  ASSERT_EQ(made, "");
  EXPECT_EQ(ModeOf(existing), 0755u);
  for (const char* part : {"/.local", "/.local/share", "/.local/share/sat-course"}) {
    EXPECT_EQ(ModeOf(existing + part), 0700u) << part;
  }
  EXPECT_EQ(MakeStudentFolder(existing + "/.local/share/sat-course/"), "") << "exists already";
}

TEST(StudentFolderTest, SaysWhyAFolderCannotBeMade) {
  program::test_support::TemporaryDirectory root;
  const std::string file = root.path() + "/file";
  std::ofstream(file) << "x";
  EXPECT_EQ(MakeStudentFolder(file), file + " is not a folder");
  EXPECT_EQ(MakeStudentFolder(file + "/below"), file + " is not a folder");
}

}  // namespace
}  // namespace launcher
