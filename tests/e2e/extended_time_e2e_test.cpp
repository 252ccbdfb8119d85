// Extended time on the diagnostic test for real: the test build of VELKB, which reads the
// accommodations file of a test installation (etc/accommodations beside its bin/ folder) and
// trusts it as the installed program trusts a file of root's. The hour and more of a run
// passes in seconds under libfaketime.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/small_course.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string AccountName() {
  const struct passwd* entry = ::getpwuid(::getuid());
  return entry != nullptr ? entry->pw_name : "";
}

int SecondsOfTheDay(const std::string& clock) {
  return std::stoi(clock.substr(0, 2)) * 3600 + std::stoi(clock.substr(3, 2)) * 60 +
         std::stoi(clock.substr(6, 2));
}

// A sandbox with the test build of VELKB and an installation whose accommodations file holds
// `lines`, with the given mode.
struct Installation {
  explicit Installation(const std::string& lines, fs::perms mode = fs::perms(0644))
      : sandbox({"VELKB"}) {
    fs::copy_file(fs::path(COURSE_TEST_PROGRAMS_DIR) / "VELKB", sandbox.ProgramPath("VELKB"),
                  fs::copy_options::overwrite_existing);
    sandbox.InstallStandIn("ZORIN", "echo \"started $(basename \"$0\")\"; exec sleep 60");
    WriteSmallCourse(sandbox);
    const std::string etc = sandbox.root() + "/etc";
    fs::create_directory(etc);
    fs::permissions(etc, fs::perms(0755));
    std::ofstream(etc + "/accommodations") << lines;
    fs::permissions(etc + "/accommodations", mode);
  }

  std::unique_ptr<PtySession> Start(const char* speed) const {
    PtyOptions options;
#ifdef FAKETIME_LIBRARY
    options.env = {{"LD_PRELOAD", FAKETIME_LIBRARY},
                   {"FAKETIME", speed},
                   {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
#else
    (void)speed;
#endif
    return sandbox.Start("VELKB", options);
  }

  CourseSandbox sandbox;
};

#ifdef FAKETIME_LIBRARY
#define REQUIRE_FAKETIME()
#else
#define REQUIRE_FAKETIME() GTEST_SKIP() << "libfaketime is not installed (scripts/install-packages)"
#endif

// The text of the one record of a run in the course folder's results/.
std::string OnlyRecord(const CourseSandbox& sandbox) {
  std::string text;
  int count = 0;
  for (const auto& entry : fs::directory_iterator(sandbox.data_dir() + "/results")) {
    std::ifstream in(entry.path());
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ++count;
  }
  EXPECT_EQ(count, 1);
  return text;
}

TEST(ExtendedTimeE2eTest, TimeAndAHalfGivesNinetyMinutesAndEndsThen) {
  REQUIRE_FAKETIME();
  Installation installation("# the school's\n" + AccountName() + " 1.5\n");
  auto s = installation.Start("+0 x1000");
  ASSERT_TRUE(StartTestingRun(*s));
  ASSERT_TRUE(s->WaitForText(2, 55, "MINUTES LEFT"));
  ASSERT_TRUE(s->WaitForText(2, 70, ":"));
  const int first_clock = SecondsOfTheDay(s->TextAt(2, 68, 8));
  // The clock and the figure as last seen before the time-up screen.
  int last_clock = first_clock;
  std::optional<int> least_figure;
  ASSERT_TRUE(s->WaitUntil(
      [&](const TerminalScreen& t) {
        if (t.Find("Time is up!")) return true;
        if (t.TextAt(2, 70, 1) == ":" && t.TextAt(2, 73, 1) == ":") {
          last_clock = SecondsOfTheDay(t.TextAt(2, 68, 8));
        }
        const std::string figure = t.TextAt(2, 51, 3);
        if (t.TextAt(2, 55, 12) == "MINUTES LEFT" &&
            figure.find_first_not_of(' ') != std::string::npos) {
          const int n = std::stoi(figure);
          if (!least_figure || n < *least_figure) least_figure = n;
        }
        return false;
      },
      "Time is up!", Duration(30000)));
  const int minutes = ((last_clock - first_clock + 86400) % 86400) / 60;
  EXPECT_GE(minutes, 88) << "time up too early";
  EXPECT_LE(minutes, 90) << "time up too late";
  ASSERT_TRUE(least_figure);
  EXPECT_LE(*least_figure, 2);
  s->Send(" ");
  ASSERT_TRUE(s->WaitForTextAnywhere("started ZORIN"));
  const std::string record = OnlyRecord(installation.sandbox);
  EXPECT_NE(record.find("\nending,time-up\ntime,x1.5\nlimit_seconds,5400\nseconds_used,5400\n"),
            std::string::npos)
      << record;
  EXPECT_EQ(record.find("time_note"), std::string::npos) << record;
}

TEST(ExtendedTimeE2eTest, TheFigureStartsAtNinety) {
  Installation installation(AccountName() + " 1.5\n");
  auto s = installation.Start("+0");
  ASSERT_TRUE(StartTestingRun(*s));
  ASSERT_TRUE(s->WaitForText(2, 51, " 90 MINUTES LEFT"));
  EXPECT_TRUE(s->output().find("VELKB: ") == std::string::npos) << "no note for a clean file";
}

TEST(ExtendedTimeE2eTest, UntimedShowsNoMinutesAndNeverEnds) {
  REQUIRE_FAKETIME();
  Installation installation("@nonesuch-group 2\n" + AccountName() + " untimed\n");
  auto s = installation.Start("+0 x1000");
  ASSERT_TRUE(StartTestingRun(*s));
  ASSERT_TRUE(s->WaitForText(2, 70, ":"));
  const int first_clock = SecondsOfTheDay(s->TextAt(2, 68, 8));
  // Two hours of the fast clock on question 1, the time bar's marker gone to its end.
  ASSERT_TRUE(s->WaitUntil(
      [&](const TerminalScreen& t) {
        return t.TextAt(2, 70, 1) == ":" &&
               (SecondsOfTheDay(t.TextAt(2, 68, 8)) - first_clock + 86400) % 86400 >= 7200;
      },
      "two hours on the clock", Duration(30000)));
  EXPECT_EQ(s->TextAt(1, 21, 11), "QUESTION 1 ");
  EXPECT_EQ(s->TextAt(2, 50, 17), std::string(17, ' '));
  EXPECT_TRUE(s->screen().Find("Time is up!") == std::nullopt);
  EXPECT_TRUE(s->output().find("MINUTES LEFT") == std::string::npos);
}

TEST(ExtendedTimeE2eTest, AFileAStudentCouldWriteIsIgnoredWithANote) {
  for (const fs::perms mode : {fs::perms(0664), fs::perms(0666)}) {
    Installation installation(AccountName() + " 2\n", mode);
    auto s = installation.Start("+0");
    ASSERT_TRUE(StartTestingRun(*s));
    ASSERT_TRUE(s->WaitForText(2, 51, " 60 MINUTES LEFT"));
    // Written before the program took the screen, so it is there after the course.
    const std::string note = "VELKB: " + installation.sandbox.root() +
                             "/etc/accommodations may be written by others than root; it is "
                             "ignored and nobody has extended time\r\n";
    EXPECT_EQ(s->output().rfind(note, 0), 0u) << s->output().substr(0, 200);
    s->Send("\x1b");
    ASSERT_TRUE(s->WaitForText(24, 16, "Quit to main menu [Y/N]? "));
    s->Send("y");
    ASSERT_TRUE(s->WaitForTextAnywhere("started ZORIN"));
    // The record tells the teacher too.
    const std::string record = OnlyRecord(installation.sandbox);
    EXPECT_NE(record.find("\ntime,standard\nlimit_seconds,3600\n"), std::string::npos) << record;
    EXPECT_NE(record.find("\ntime_note," + note.substr(7, note.size() - 9) + "\n"),
              std::string::npos)
        << record;
  }
}

// A folder that someone else may change is refused before the school's file is read: the
// refusal is all the program says.
TEST(ExtendedTimeE2eTest, AnUnsafeCourseFolderIsRefusedBeforeTheFileIsRead) {
  Installation installation(AccountName() + " 2\n", fs::perms(0666));
  fs::permissions(installation.sandbox.data_dir(), fs::perms(0777));
  auto s = installation.Start("+0");
  ASSERT_TRUE(s->WaitForExit());
  EXPECT_EQ(s->exit_status(), 5);
  EXPECT_EQ(s->output().rfind("VELKB: ", 0), 0u) << s->output();
  EXPECT_EQ(s->output().find("accommodations"), std::string::npos) << s->output();
}

}  // namespace
}  // namespace e2e
