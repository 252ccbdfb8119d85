// The end-to-end harness on its own, with the shell and stand-in programs in place of the
// course: the screen it reads back, the keys it sends, its deadlines and its records.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "console/colors.h"
#include "tests/e2e/classic_palette.h"
#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/recorded_run.h"
#include "tests/e2e/terminal_screen.h"

namespace e2e {
namespace {

using Kind = TermColor::Kind;

Command ShellCommand(const std::string& script) {
  return Command{{"/bin/sh", "-c", script}};
}

TEST(ClassicPaletteTest, TerminalColoursMapToTheTextPalette) {
  const struct {
    TermColor color;
    bool foreground;
    int classic;
  } cases[] = {
      {{Kind::kIndexed, 3}, true, 6},     // ANSI yellow is the text palette's brown
      {{Kind::kIndexed, 6}, true, 3},     // ANSI cyan
      {{Kind::kIndexed, 11}, true, 14},   // ANSI bright yellow
      {{Kind::kIndexed, 14}, false, 11},  // ANSI bright cyan
      {{Kind::kIndexed, 130}, true, 6},   // the 256-colour entry nearest to brown
      {{Kind::kIndexed, 87}, false, 11},  // and to light cyan
      {{Kind::kIndexed, 16}, true, 0},
      {{Kind::kIndexed, 240}, true, 8},  // a dark grey of the ramp
      {{Kind::kRgb, 0, 170, 85, 0}, true, 6},
      {{Kind::kRgb, 0, 250, 250, 250}, true, 15},
      {{}, true, 7},
      {{}, false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassicColor(c.color, c.foreground), c.classic) << c.color.index;
  }
}

TEST(TerminalScreenTest, ReadsCharactersColoursAndCursorCellByCell) {
  TerminalScreen screen(24, 80);
  screen.Feed("\x1b[2;5H\x1b[38;5;130;48;5;16mAB\x1b[7mC\x1b[0;5;96mD\x1b[m\xe2\x94\x80");
  screen.Feed("\x1b[?25l");
  EXPECT_EQ(screen.TextAt(2, 5, 5), "ABCD\xe2\x94\x80");
  EXPECT_EQ(screen.CellAt(2, 9).ch, U'\u2500');
  EXPECT_EQ(screen.CellAt(2, 5).Colors(), (console::ColorPair{6, 0}));
  EXPECT_EQ(screen.CellAt(2, 7).Colors(), (console::ColorPair{0, 6}));        // reverse video
  EXPECT_EQ(screen.CellAt(2, 8).Colors(), (console::ColorPair{11 + 16, 0}));  // blinking
  EXPECT_EQ(screen.CellAt(2, 9).Colors(), (console::ColorPair{7, 0}));
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_col(), 10);
  EXPECT_FALSE(screen.cursor_visible());
  EXPECT_EQ(screen.Find("BCD"), (std::pair{2, 6}));
  EXPECT_EQ(screen.Find("D\xe2\x94\x80"), (std::pair{2, 8}));
  EXPECT_FALSE(screen.Find("nowhere").has_value());
  EXPECT_NE(screen.Dump().find(" 2|    ABCD"), std::string::npos) << screen.Dump();
}

TEST(TerminalScreenTest, CursorKeysFollowTheModeTheProgramSets) {
  TerminalScreen screen(24, 80);
  std::string sent;
  screen.set_reply_sink([&](std::string_view bytes) { sent += bytes; });
  screen.PressKey(VTERM_KEY_UP);
  EXPECT_EQ(sent, "\x1b[A");
  sent.clear();
  screen.Feed("\x1b[?1h");  // application cursor keys, as a program's keypad mode sets them
  screen.PressKey(VTERM_KEY_UP);
  EXPECT_EQ(sent, "\x1bOA");
}

TEST(PtySessionTest, RunsInAPseudoTerminalOfTheGivenSizeAndTakesKeys) {
  PtySession s(ShellCommand("printf '\\033[3;10Hhello %s' \"$TERM\"; stty size; "
                            "stty -echo; read line; echo \"got $line\"; exit 4"),
               "/", PtyOptions::Sized(25, 100));
  ASSERT_TRUE(s.WaitForText(3, 10, "hello xterm-256color"));
  ASSERT_TRUE(s.WaitForTextAnywhere("25 100"));
  s.Send("abc\r");
  ASSERT_TRUE(s.WaitForTextAnywhere("got abc"));
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.exit_status(), 4);
}

TEST(PtySessionTest, AWaitThatTimesOutFailsWithTheScreen) {
  PtySession s(ShellCommand("echo shown; sleep 30"), "/");
  ASSERT_TRUE(s.WaitForTextAnywhere("shown"));
  const auto start = std::chrono::steady_clock::now();
  const testing::AssertionResult r = s.WaitForText(5, 1, "never", Duration(300));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("shown"), std::string::npos) << r.message();
  EXPECT_TRUE(s.running());
}

TEST(PtySessionTest, AProgramLeftRunningIsKilledWithTheSession) {
  pid_t pid;
  {
    PtySession s(ShellCommand("echo up; exec sleep 60"), "/");
    ASSERT_TRUE(s.WaitForTextAnywhere("up"));
    pid = s.pid();
  }
  EXPECT_NE(::kill(pid, 0), 0);  // gone and reaped
}

TEST(PtySessionTest, SettlesOnlyWhenTheProgramStopsWriting) {
  PtySession busy(ShellCommand("while :; do printf x; sleep 0.05; done"), "/");
  EXPECT_FALSE(busy.WaitForQuiet(Duration(300), Duration(1000)));
  PtySession idle(ShellCommand("printf done; sleep 30"), "/");
  EXPECT_TRUE(idle.WaitForQuiet(Duration(200), Duration(5000)));
  EXPECT_EQ(idle.TextAt(1, 1, 4), "done");
}

TEST(RecordedRunTest, TellsAProgramThatRestoresTheTerminalFromOneThatDoesNot) {
  CourseSandbox sandbox({});
  sandbox.InstallStandIn("TIDY", "saved=$(stty -g); stty raw -echo; stty \"$saved\"; exit 3");
  sandbox.InstallStandIn("CARELESS", "stty raw -echo; exit 0");

  RecordedRun tidy(sandbox, "TIDY");
  ASSERT_TRUE(tidy.WaitForEnd());
  EXPECT_EQ(tidy.ProgramStatus(), 3);
  EXPECT_FALSE(tidy.SettingsBefore().empty());
  EXPECT_EQ(tidy.SettingsBefore(), tidy.SettingsAfter());

  RecordedRun careless(sandbox, "CARELESS");
  ASSERT_TRUE(careless.WaitForEnd());
  EXPECT_EQ(careless.ProgramStatus(), 0);
  EXPECT_NE(careless.SettingsBefore(), careless.SettingsAfter());
}

TEST(RecordedRunTest, SignalsReachTheProgramAndNotTheShell) {
  CourseSandbox sandbox({});
  sandbox.InstallStandIn("WAITER", "echo waiting; exec sleep 60");
  RecordedRun run(sandbox, "WAITER");
  ASSERT_TRUE(run.session().WaitForTextAnywhere("waiting"));
  ASSERT_TRUE(run.SignalProgram(SIGTERM));
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(run.ProgramStatus(), 128 + SIGTERM);
  // The shell lived on to write down the settings after the program.
  EXPECT_FALSE(run.SettingsAfter().empty());
}

}  // namespace
}  // namespace e2e
