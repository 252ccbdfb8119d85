// The course leaves the student's terminal as it found it, whichever way it ends.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <string_view>

#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/menu_screens.h"
#include "tests/e2e/recorded_run.h"
#include "tests/text/byte_text.h"

namespace e2e {
namespace {

using namespace menu_screens;

using byte_text::Count;

// ZORIN started from a shell that has written a line of its own first, with the cursor left
// behind it.
std::unique_ptr<PtySession> StartAfterAShellLine(const CourseSandbox& sandbox,
                                                 const std::string& term) {
  PtyOptions options;
  options.term = term;
  return std::make_unique<PtySession>(
      Command{{"/bin/sh", "-c", "printf 'before the course'; exec \"$0\"",
               sandbox.ProgramPath("ZORIN")}},
      sandbox.data_dir(), options);
}

// Main menu, section menu, back, and out of the course.
testing::AssertionResult RunAChain(PtySession& s) {
  if (auto r = WaitForMainMenu(s); !r) return r;
  s.Send("c");
  if (auto r = WaitForSectionMenu(s); !r) return r;
  s.Send("\x1b");
  if (auto r = WaitForMainMenu(s); !r) return r;
  s.Send("\x1b");
  return s.WaitForExit();
}

TEST(TerminalRestoreE2eTest, EscInTheMainMenuEndsTheCourseWithStatusZeroAndTheTerminalAsBefore) {
  CourseSandbox sandbox({"ZORIN", "MARSO"});
  RecordedRun run(sandbox, "ZORIN");
  ASSERT_TRUE(WaitForMainMenu(run.session()));
  run.session().Send("\x1b");
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(run.ProgramStatus(), 0);
  ASSERT_FALSE(run.SettingsBefore().empty());
  EXPECT_EQ(run.SettingsAfter(), run.SettingsBefore());
  EXPECT_FALSE(run.session().screen().alternate_screen());
  EXPECT_TRUE(run.session().screen().cursor_visible());
}

TEST(TerminalRestoreE2eTest, AChainOfHandOversEndsWithTheTerminalAsBefore) {
  CourseSandbox sandbox({"ZORIN", "MARSO"});
  RecordedRun run(sandbox, "ZORIN");
  PtySession& s = run.session();
  ASSERT_TRUE(WaitForMainMenu(s));
  for (int round = 0; round < 2; ++round) {
    s.Send("c");
    ASSERT_TRUE(WaitForSectionMenu(s)) << "round " << round;
    s.Send("\x1b");
    ASSERT_TRUE(WaitForMainMenu(s)) << "round " << round;
  }
  s.Send("\x1b");
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(run.ProgramStatus(), 0);
  EXPECT_EQ(run.SettingsAfter(), run.SettingsBefore());
  EXPECT_TRUE(s.screen().cursor_visible());
  // libvterm answers the device query but knows no keyboard protocol: asked once, never
  // pushed, and the keys above came as they always did.
  EXPECT_EQ(s.output().find("\x1b[>1u"), std::string::npos);
  const std::string query = "\x1b[?u\x1b[c";
  const std::size_t asked = s.output().find(query);
  ASSERT_NE(asked, std::string::npos);
  EXPECT_EQ(s.output().find(query, asked + 1), std::string::npos);
}

TEST(TerminalRestoreE2eTest, TheCourseUsesOneProgramScreenAndGivesBackTheScreenAndCursor) {
  CourseSandbox sandbox({"ZORIN", "MARSO"});
  auto s = StartAfterAShellLine(sandbox, "xterm-256color");
  ASSERT_TRUE(RunAChain(*s));
  EXPECT_FALSE(s->screen().alternate_screen());
  EXPECT_EQ(s->TextAt(1, 1, 17), "before the course");
  EXPECT_EQ(s->screen().cursor_row(), 1);
  EXPECT_EQ(s->screen().cursor_col(), 18);
  const std::string& out = s->output();
  EXPECT_EQ(Count(out, "\x1b[?1049h"), 1);
  EXPECT_EQ(Count(out, "\x1b[?1049l"), 1);
  // The window title is pushed on the way in and popped on the way out, once each.
  EXPECT_EQ(Count(out, "\x1b[22;0;0t"), 1);
  EXPECT_EQ(Count(out, "\x1b[23;0;0t"), 1);
}

TEST(TerminalRestoreE2eTest, WithoutAProgramScreenTheCourseLeavesABlankScreenAndTheCursorAtTheTop) {
  for (const char* term : {"linux", "vt100"}) {
    SCOPED_TRACE(term);
    CourseSandbox sandbox({"ZORIN", "MARSO"});
    auto s = StartAfterAShellLine(sandbox, term);
    ASSERT_TRUE(RunAChain(*s));
    for (int row = 1; row <= 24; ++row) {
      EXPECT_EQ(s->RowText(row), std::string(80, ' ')) << "row " << row;
    }
    EXPECT_EQ(s->screen().cursor_row(), 1);
    EXPECT_EQ(s->screen().cursor_col(), 1);
    EXPECT_TRUE(s->screen().cursor_visible());
  }
}

TEST(TerminalRestoreE2eTest, AStopSignalAfterAHandOverEndsWithTheTerminalAsBefore) {
  // Every signal whose default action ends a process, a few of each kind.
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
                                  SIGPIPE, SIGXCPU, SIGVTALRM, SIGTRAP, SIGSYS, SIGRTMIN + 1}) {
    SCOPED_TRACE(std::string("signal ") + std::to_string(signal_number));
    CourseSandbox sandbox({"ZORIN", "MARSO"});
    RecordedRun run(sandbox, "ZORIN");
    ASSERT_TRUE(WaitForMainMenu(run.session()));
    run.session().Send("c");
    ASSERT_TRUE(WaitForSectionMenu(run.session()));
    ASSERT_TRUE(run.SignalProgram(signal_number));
    ASSERT_TRUE(run.WaitForEnd());
    ASSERT_TRUE(run.ProgramStatus().has_value());
    EXPECT_EQ(*run.ProgramStatus(), 128 + signal_number) << "ended by another way";
    EXPECT_EQ(run.SettingsAfter(), run.SettingsBefore());
    EXPECT_FALSE(run.session().screen().alternate_screen());
    EXPECT_TRUE(run.session().screen().cursor_visible());
  }
}

constexpr std::string_view kKeyboardPush = "\x1b[>1u";
constexpr std::string_view kKeyboardPop = "\x1b[<u";

// What a new pseudo-terminal starts with, as the session's did.
termios FreshTerminalSettings() {
  int master = -1, slave = -1;
  termios settings{};
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0) {
    ::tcgetattr(slave, &settings);
    ::close(slave);
    ::close(master);
  }
  return settings;
}

PtyOptions WithKeyReports() {
  PtyOptions options;
  options.keyboard_protocol = true;
  return options;
}

TEST(TerminalRestoreE2eTest, CtrlCAsAKeyReportEndsTheCourseBySigintWithTheTerminalAsBefore) {
  CourseSandbox sandbox({"ZORIN", "MARSO"});
  // No shell around the course: the signal goes to the terminal's whole foreground group, and
  // a shell of the same group would end with it, as with a typed Ctrl-C.
  PtySession s(sandbox.ProgramPath("ZORIN"), sandbox.data_dir(), WithKeyReports());
  ASSERT_TRUE(WaitForMainMenu(s));
  s.Send("c");
  ASSERT_TRUE(WaitForSectionMenu(s));
  ASSERT_EQ(Count(s.output(), kKeyboardPush), 1) << "the terminal takes key reports";
  // Ctrl-C as the terminal then reports it, after a hand-over.
  s.Send("\x1b[99;5u");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.exit_status(), 128 + SIGINT);
  const termios before = FreshTerminalSettings();
  const termios after = s.Settings();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_GT(s.output().rfind(kKeyboardPop), s.output().rfind(kKeyboardPush));
  EXPECT_FALSE(s.screen().alternate_screen());
  EXPECT_TRUE(s.screen().cursor_visible());
}

TEST(TerminalRestoreE2eTest, CtrlZAsAKeyReportSuspendsTheCourseAndFgBringsItBackWhole) {
  CourseSandbox sandbox({"ZORIN", "MARSO"});
  PtyOptions options = WithKeyReports();
  options.job_control = true;
  PtySession s(sandbox.ProgramPath("ZORIN"), sandbox.data_dir(), options);
  ASSERT_TRUE(WaitForMainMenu(s));
  ASSERT_EQ(Count(s.output(), kKeyboardPush), 1);
  s.Send("\x1b[122;5u");
  ASSERT_TRUE(s.WaitForStop());
  ASSERT_TRUE(s.WaitUntil([](const TerminalScreen& t) { return !t.alternate_screen(); },
                          "the student's own screen"));
  const std::size_t stopped_at = s.output().size();
  EXPECT_GT(s.output().rfind(kKeyboardPop), s.output().rfind(kKeyboardPush)) << "popped";
  s.Continue();
  ASSERT_TRUE(WaitForMainMenu(s)) << "redrawn";
  EXPECT_TRUE(s.screen().alternate_screen());
  EXPECT_EQ(Count(s.output().substr(stopped_at), kKeyboardPush), 1) << "pushed again";
  // Keys come as reports again: Esc ends the course at once.
  s.Send("\x1b[27u");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.exit_status(), 0);
  EXPECT_FALSE(s.screen().alternate_screen());
}

}  // namespace
}  // namespace e2e
