// The course as `cmake --install` lays it out, in a temporary DESTDIR, run by two students at
// once through the sat-course command on pseudo-terminals.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "program/testing/file_bytes.h"
#include "program/testing/program_harness.h"
#include "program/testing/run_command.h"
#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/menu_screens.h"
#include "tests/e2e/pty_session.h"

namespace {
namespace fs = std::filesystem;
using program::test_support::CommandResult;
using program::test_support::FileBytes;
using program::test_support::RunCommand;

class InstalledCourseTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    destdir_ = new program::test_support::TemporaryDirectory;
    const CommandResult installed =
        RunCommand({CMAKE_COMMAND, "--install", COURSE_BUILD_DIR, "--prefix", "/usr"},
                   {.env = {{"DESTDIR", destdir_->path()}}, .error_with_output = true});
    ASSERT_EQ(installed.status, 0) << installed.out;
  }
  static void TearDownTestSuite() {
    delete destdir_;
    destdir_ = nullptr;
  }

  static std::string Installed(const std::string& path) { return destdir_->path() + path; }

  // sat-course for the student whose home folder is `home`.
  std::unique_ptr<e2e::PtySession> StartFor(const std::string& home) const {
    e2e::PtyOptions options = e2e::PtyOptions::Sized(24, 200);
    options.env = {{"HOME", home}, {"SAT_COURSE_DATA", ""}, {"XDG_DATA_HOME", ""}};
    return std::make_unique<e2e::PtySession>(e2e::Command{{Installed("/usr/bin/sat-course")}}, home,
                                             options);
  }

  std::string MakeHome(const std::string& name) const {
    const std::string home = scratch.path() + "/" + name;
    fs::create_directory(home);
    return home;
  }

  static std::string CourseFolderOf(const std::string& home) {
    return home + "/.local/share/sat-course";
  }

  program::test_support::TemporaryDirectory scratch;
  static program::test_support::TemporaryDirectory* destdir_;
};

program::test_support::TemporaryDirectory* InstalledCourseTest::destdir_ = nullptr;

// From the main menu into question 1 of a Testing-Mode run of the diagnostic test.
testing::AssertionResult OpenFirstQuestion(e2e::PtySession& s) {
  if (auto r = e2e::menu_screens::WaitForMainMenu(s); !r) return r;
  s.Send("a");
  if (auto r = s.WaitForText(5, 25, "[A]   Take test"); !r) return r;
  s.Send("a");
  if (auto r = s.WaitForText(4, 16, "[A] Testing Mode (timed)"); !r) return r;
  s.Send("a");
  // The course's explanation pages come first, each until a key is pressed.
  for (int page = 0; page < 20; ++page) {
    const auto at_question = [](const e2e::TerminalScreen& screen) {
      return screen.TextAt(1, 21, 11) == "QUESTION 1 ";
    };
    const auto at_page_end = [](const e2e::TerminalScreen& screen) {
      return screen.Find("Hit any key to continue").has_value();
    };
    if (auto r = s.WaitUntil(
            [&](const e2e::TerminalScreen& screen) {
              return at_question(screen) || at_page_end(screen);
            },
            "question 1 or the end of an explanation page");
        !r) {
      return r;
    }
    if (at_question(s.screen())) return testing::AssertionSuccess();
    const std::string page_shown = s.Dump();
    s.Send(" ");
    if (auto r = s.WaitUntil(
            [&](const e2e::TerminalScreen& screen) { return screen.Dump() != page_shown; },
            "the next page");
        !r) {
      return r;
    }
  }
  return testing::AssertionFailure() << "no question 1 after 20 explanation pages";
}

// Answers the question shown, leaves by the quit prompt and then the main menu.
testing::AssertionResult AnswerAndLeave(e2e::PtySession& s, const std::string& letter) {
  s.Send(letter);
  if (auto r = s.WaitForText(24, 62, "Next question:"); !r) return r;
  s.Send("\x1b");
  if (auto r = s.WaitForText(24, 16, "Quit to main menu [Y/N]? "); !r) return r;
  s.Send("y");
  if (auto r = e2e::menu_screens::WaitForMainMenu(s); !r) return r;
  s.Send("\x1b");
  return s.WaitForExit();
}

TEST_F(InstalledCourseTest, LaysOutTheCommandsTheProgramsTheCourseAndTheDocuments) {
  for (const char* path :
       {"/usr/bin/sat-course", "/usr/bin/course-check", "/usr/libexec/sat-course/ZORIN",
        "/usr/libexec/sat-course/VELKB", "/usr/libexec/sat-course/VELKA",
        "/usr/libexec/sat-course/MARSO", "/usr/libexec/sat-course/MARSOV",
        "/usr/libexec/sat-course/MARSOM", "/usr/libexec/sat-course/MARSOT"}) {
    EXPECT_EQ(::access(Installed(path).c_str(), X_OK), 0) << path;
  }
  for (const char* path :
       {"/usr/share/man/man1/sat-course.1.gz", "/usr/share/man/man1/course-check.1.gz",
        "/usr/share/doc/sat-course/README.md", "/usr/share/doc/sat-course/copyright"}) {
    EXPECT_TRUE(fs::is_regular_file(Installed(path))) << path;
  }
  const CommandResult checked =
      RunCommand({Installed("/usr/bin/course-check"), Installed("/usr/share/sat-course/course")},
                 {.error_with_output = true});
  EXPECT_EQ(checked.status, 0) << checked.out;
}

TEST_F(InstalledCourseTest, TwoStudentsAtOnceEachKeepTheirOwnAnswers) {
  const std::string course = Installed("/usr/share/sat-course/course");
  const std::string fresh = FileBytes(course + "/T1B");
  ASSERT_EQ(fresh.substr(0, 3), "-\r\n");
  const std::string home_a = MakeHome("a");
  const std::string home_b = MakeHome("b");

  auto a = StartFor(home_a);
  auto b = StartFor(home_b);
  ASSERT_TRUE(OpenFirstQuestion(*a));
  ASSERT_TRUE(OpenFirstQuestion(*b));

  // A second login of the first student while the first session runs: refused, nothing changed.
  auto again = StartFor(home_a);
  ASSERT_TRUE(again->WaitForExit());
  EXPECT_EQ(again->exit_status(), 6);
  EXPECT_TRUE(again->WaitForTextAnywhere("sat-course: the course folder " + CourseFolderOf(home_a) +
                                         " is in use by another session (process " +
                                         std::to_string(a->pid()) + " on "));
  EXPECT_EQ(FileBytes(CourseFolderOf(home_a) + "/T1B"), fresh);

  ASSERT_TRUE(AnswerAndLeave(*a, "b"));
  ASSERT_TRUE(AnswerAndLeave(*b, "d"));
  EXPECT_EQ(a->exit_status(), 0);
  EXPECT_EQ(b->exit_status(), 0);
  EXPECT_EQ(FileBytes(CourseFolderOf(home_a) + "/T1B"), "B" + fresh.substr(1));
  EXPECT_EQ(FileBytes(CourseFolderOf(home_b) + "/T1B"), "D" + fresh.substr(1));

  struct stat folder {};
  ASSERT_EQ(::stat(CourseFolderOf(home_a).c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  // The installed course is the shipped one, byte for byte, and nothing more.
  const fs::path shipped = fs::path(e2e::CourseSourceDir()) / "course";
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(course)) {
    ++files;
    EXPECT_EQ(FileBytes(entry.path()), FileBytes(shipped / entry.path().filename()))
        << entry.path();
  }
  EXPECT_EQ(files, static_cast<std::size_t>(std::distance(fs::directory_iterator(shipped), {})));
}

TEST_F(InstalledCourseTest, ASessionKilledOutrightLeavesTheFolderFree) {
  const std::string home = MakeHome("student");
  auto killed = StartFor(home);
  ASSERT_TRUE(OpenFirstQuestion(*killed));  // the session has handed over from the main menu
  killed->Signal(SIGKILL);
  ASSERT_TRUE(killed->WaitForExit());
  EXPECT_EQ(killed->exit_status(), 128 + SIGKILL);

  auto next = StartFor(home);
  ASSERT_TRUE(e2e::menu_screens::WaitForMainMenu(*next));
  next->Send("\x1b");
  ASSERT_TRUE(next->WaitForExit());
  EXPECT_EQ(next->exit_status(), 0);
}

}  // namespace
