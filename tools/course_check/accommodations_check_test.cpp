#include "tools/course_check/accommodations_check.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "program/testing/program_harness.h"
#include "tools/course_check/test_paths.h"

namespace course_check {
namespace {

namespace fs = std::filesystem;

// Accounts "kim" and "lee", groups "support" and "staff".
const KnownNames kKnown = {
    [](const std::string& name) { return name == "kim" || name == "lee"; },
    [](const std::string& name) { return name == "support" || name == "staff"; }};

std::string Described(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& f : findings) {
    text += std::to_string(f.line) + (f.severity == Severity::kError ? "E " : "W ");
  }
  return text;
}

TEST(AccommodationsCheckTest, LinesInErrorAreErrorsAndUnknownNamesWarnings) {
  const struct {
    const char* text;
    const char* findings;  // line and E or W for each finding, the file's own (line 0) left out
  } cases[] = {
      {"# nobody yet\n", ""},
      {"kim 1.5\n@support 2\nlee untimed\n", ""},
      {"kim 1.5\nmo 2\n@readers 2\n", "2W 3W "},
      {"kim 5\nlee\n@support x\n", "1E 2E 3E "},
      {"kim 2\nkim 3\nbob 9\n", "2E 3E "},
      {"ann 2\n@staff 1.25\n#\nkim 1.\n", "1W 4E "},
  };
  for (const auto& c : cases) {
    program::test_support::TemporaryDirectory folder;
    const fs::path file = fs::path(folder.path()) / "accommodations";
    std::ofstream(file) << c.text;
    std::vector<Finding> findings = CheckAccommodations(file, kKnown);
    // A draft under /tmp, which all may write: VELKB would not trust it there.
    ASSERT_FALSE(findings.empty()) << c.text;
    EXPECT_EQ(findings.front().line, 0);
    EXPECT_EQ(findings.front().severity, Severity::kWarning);
    EXPECT_NE(findings.front().text.find("so VELKB would ignore it in place of "
                                         "/etc/sat-course/accommodations"),
              std::string::npos)
        << findings.front().text;
    findings.erase(findings.begin());
    EXPECT_EQ(Described(findings), c.findings) << c.text;
    for (const Finding& f : findings) EXPECT_EQ(f.file, "accommodations");
  }
}

TEST(AccommodationsCheckTest, FindingsSayWhatToChange) {
  program::test_support::TemporaryDirectory folder;
  const fs::path file = fs::path(folder.path()) / "accommodations";
  std::ofstream(file) << "mo 2\n@readers 2\nkim 5\n";
  const std::vector<Finding> findings = CheckAccommodations(file, kKnown);
  ASSERT_EQ(findings.size(), 4u);
  EXPECT_EQ(findings[1].text,
            "there is no account \"mo\" on this system; check its name, and write a group with "
            "\"@\" before it.");
  EXPECT_EQ(findings[2].text, "there is no group \"readers\" on this system; check its name.");
  EXPECT_EQ(findings[3].text, "the factor is not from 1 to 4; the line counts for nothing.");
}

TEST(AccommodationsCheckTest, AFileThatCannotBeReadIsAnError) {
  program::test_support::TemporaryDirectory folder;
  const fs::path file = fs::path(folder.path()) / "accommodations";
  fs::create_symlink("elsewhere", file);
  std::vector<Finding> findings = CheckAccommodations(file, kKnown);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].severity, Severity::kWarning);  // not the installed file
  EXPECT_NE(findings[0].text.find("the file is a symbolic link"), std::string::npos);
  fs::remove(file);
  findings = CheckAccommodations(file, kKnown);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].severity, Severity::kError);
  EXPECT_EQ(findings[0].text.rfind("there is no such file", 0), 0u);
}

struct CommandRun {
  int status;
  std::string output;
};

CommandRun CourseCheck(const std::string& arguments) {
  program::test_support::TemporaryDirectory out;
  const std::string output = out.path() + "/out";
  const int raw = std::system(
      ("'" + fixtures::CourseCheckCommand().string() + "' " + arguments + " >'" + output + "' 2>&1")
          .c_str());
  std::ifstream in(output);
  std::ostringstream text;
  text << in.rdbuf();
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

TEST(AccommodationsCheckTest, TheCommandReportsAndFailsOnErrors) {
  program::test_support::TemporaryDirectory folder;
  const std::string file = folder.path() + "/draft";
  std::ofstream(file) << "# a draft\nno-such-account-here 1.5\n";
  CommandRun run = CourseCheck("--accommodations '" + file + "'");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find(file + ":2: warning: there is no account \"no-such-account-here\""),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("course-check: no errors and 2 warnings in " + folder.path()),
            std::string::npos)
      << run.output;

  std::ofstream(file) << "@root 9\n";
  run = CourseCheck("--accommodations '" + file + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(file + ":1: error: the factor is not from 1 to 4"), std::string::npos)
      << run.output;

  run = CourseCheck("--accommodations one two");
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find("course-check --accommodations [FILE]"), std::string::npos);
}

}  // namespace
}  // namespace course_check
