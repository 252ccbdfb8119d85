// The diagnostic test run for real in a pseudo-terminal: a short Testing-Mode run that leaves
// by the quit prompt, and a hang-up in the middle of a run.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>

#include "console/colors.h"
#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/recorded_run.h"
#include "tests/e2e/small_course.h"
#include "tests/pty/process_usage.h"

namespace e2e {
namespace {

using console::kAccent;
using console::kHighlight;

constexpr const char* kStandIn = "echo \"started $(basename \"$0\")\"; exec sleep 60";

// Whether the terminal, fed what the program wrote one byte after another from `from` on, ever
// showed what `shown` looks for: a state that was drawn over before it reached the terminal
// never did.
bool EverShown(const std::string& output, const std::function<bool(const TerminalScreen&)>& shown,
               std::size_t from = 0) {
  TerminalScreen replay(24, 80);
  replay.Feed(std::string_view(output).substr(0, from));
  for (std::size_t at = from; at < output.size(); ++at) {
    replay.Feed(std::string_view(output).substr(at, 1));
    if (shown(replay)) return true;
  }
  return false;
}

std::function<bool(const TerminalScreen&)> YesEchoAt(int col) {
  return [col](const TerminalScreen& t) {
    return t.TextAt(24, col, 3) == " Y " && t.CellAt(24, col + 1).Colors() == kHighlight;
  };
}

bool ShowsWaitNotice(const TerminalScreen& t) {
  return t.TextAt(12, 20, 26) == "One moment, please ... ...";
}

int SecondsOfTheDay(const std::string& clock) {
  return std::stoi(clock.substr(0, 2)) * 3600 + std::stoi(clock.substr(3, 2)) * 60 +
         std::stoi(clock.substr(6, 2));
}

// Lets the program run for a while, reading what it writes.
void Watch(PtySession& s, Duration how_long) {
  (void)s.WaitUntil([](const TerminalScreen&) { return false; }, "time to pass", how_long);
}

TEST(VelkbE2eTest, TestingRunAnswersAreOnDiskAfterEscAndYes) {
  CourseSandbox sandbox({"VELKB"});
  sandbox.InstallStandIn("ZORIN", kStandIn);
  WriteSmallCourse(sandbox);
  auto s = sandbox.Start("VELKB");
  ASSERT_TRUE(s->WaitForText(1, 25, " Diagnostic Test "));
  EXPECT_EQ(s->ColorAt(1, 25), kHighlight);
  ASSERT_TRUE(StartTestingRun(*s));
  ASSERT_TRUE(s->WaitForText(2, 55, "MINUTES LEFT"));
  EXPECT_EQ(s->TextAt(2, 51, 4), " 60 ");
  EXPECT_EQ(s->TextAt(1, 51, 26), " Diagnostic Test : Verbal ");
  EXPECT_EQ(s->ColorAt(1, 51), kHighlight);
  EXPECT_EQ(s->TextAt(7, 16, 10), "Question 1");
  EXPECT_EQ(s->TextAt(18, 16, 8), "(P) Pass");

  s->Send("b");
  ASSERT_TRUE(s->WaitForText(24, 76, " 2 "));
  EXPECT_EQ(s->TextAt(24, 62, 14), "Next question:");
  EXPECT_EQ(s->ColorAt(10, 16), kAccent);
  s->Send("\r");
  ASSERT_TRUE(s->WaitForText(1, 21, "QUESTION 2 "));
  s->Send("p");
  ASSERT_TRUE(s->WaitForText(24, 76, " 3 "));
  s->Send("\r");
  ASSERT_TRUE(s->WaitForText(1, 21, "QUESTION 3 "));
  s->Send("E");
  ASSERT_TRUE(s->WaitForText(24, 62, "Next question:"));

  s->Send("\x1b");
  ASSERT_TRUE(s->WaitForText(24, 16, "Quit to main menu [Y/N]? "));
  s->Send("y");
  ASSERT_TRUE(s->WaitForTextAnywhere("started ZORIN"));
  EXPECT_EQ(sandbox.ReadDataFile("T1B"), "B\r\nP\r\nE\r\n" + Lines(97, "-"));
}

TEST(VelkbE2eTest, EscAndYTypedAtOnceOverSshOpenTheQuitPromptAndAnswerIt) {
  CourseSandbox sandbox({"VELKB"});
  sandbox.InstallStandIn("ZORIN", kStandIn);
  WriteSmallCourse(sandbox);
  PtyOptions options;
  options.env = {{"SSH_CONNECTION", "192.0.2.1 50000 192.0.2.2 22"}};
  auto s = sandbox.Start("VELKB", options);
  ASSERT_TRUE(StartTestingRun(*s));
  ASSERT_TRUE(s->WaitForText(7, 16, "Question 1"));
  s->Send("c");
  ASSERT_TRUE(s->WaitForText(24, 62, "Next question:"));
  // Both keys within the 100 ms escape delay, as a quick typist sends them.
  s->Send("\x1by");
  ASSERT_TRUE(s->WaitForTextAnywhere("started ZORIN"));
  EXPECT_EQ(sandbox.ReadDataFile("T1B"), "C\r\n" + Lines(99, "-"));
}

TEST(VelkbE2eTest, AQuestionScreenGoesOutWithItsTimerRow) {
  CourseSandbox sandbox({"VELKB"});
  WriteSmallCourse(sandbox);
  auto s = sandbox.Start("VELKB");
  ASSERT_TRUE(StartTestingRun(*s));
  ASSERT_TRUE(s->WaitForText(2, 70, ":"));
  s->Send("b");
  ASSERT_TRUE(s->WaitForText(24, 76, " 2 "));
  ASSERT_TRUE(s->WaitForQuiet());
  const std::size_t before_enter = s->output().size();
  s->Send("\r");
  ASSERT_TRUE(s->WaitForText(18, 16, "(P) Pass"));
  ASSERT_TRUE(s->WaitForText(1, 21, "QUESTION 2 "));
  // At no moment does the new question stand on the terminal without its minutes and clock.
  EXPECT_FALSE(EverShown(
      s->output(),
      [](const TerminalScreen& t) {
        const bool question_drawn =
            t.TextAt(1, 21, 11) == "QUESTION 2 " && t.TextAt(18, 16, 8) == "(P) Pass";
        return question_drawn &&
               (t.TextAt(2, 51, 16) != " 60 MINUTES LEFT" || t.TextAt(2, 70, 1) != ":");
      },
      before_enter));
}

TEST(VelkbE2eTest, UnderAFastClockTheWaitsWakeOnlyWhenTheScreenChanges) {
#ifndef FAKETIME_LIBRARY
  GTEST_SKIP() << "libfaketime is not installed (scripts/install-packages)";
#else
  CourseSandbox sandbox({"VELKB"});
  WriteSmallCourse(sandbox);
  PtyOptions options;
  options.env = {{"LD_PRELOAD", FAKETIME_LIBRARY},
                 {"FAKETIME", "+0 x10"},
                 // The sanitizers' run-time library need not come first here.
                 {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
  auto s = sandbox.Start("VELKB", options);
  ASSERT_TRUE(s->WaitForText(5, 25, "[A]   Take test"));
  ASSERT_TRUE(s->WaitForQuiet());
  const long at_menu = pty::VoluntarySleeps(s->pid());
  Watch(*s, Duration(1000));
  // Nothing timed on the start screen: it sleeps until a key comes.
  EXPECT_LE(pty::VoluntarySleeps(s->pid()) - at_menu, 1);

  ASSERT_TRUE(StartTestingRun(*s));
  ASSERT_TRUE(s->WaitForText(2, 70, ":"));
  const std::string clock_before = s->TextAt(2, 68, 8);
  const long at_question = pty::VoluntarySleeps(s->pid());
  Watch(*s, Duration(2000));
  const long wake_ups = pty::VoluntarySleeps(s->pid()) - at_question;
  const int clock_seconds = SecondsOfTheDay(s->TextAt(2, 68, 8)) - SecondsOfTheDay(clock_before);
  // The clock runs ten times as fast, so the program has more to show: a second of the clock
  // and a step of the time bar for each second of the fast clock, two wake-ups. A wait that
  // spun would wake thousands of times.
  EXPECT_GE(clock_seconds, 10) << "the clock did not run faster";
  EXPECT_LE(wake_ups, 4 * (clock_seconds + 1)) << clock_seconds << " seconds shown";
#endif
}

TEST(VelkbE2eTest, TheYesEchoIsShownBeforeTheAnswersAreWritten) {
  CourseSandbox sandbox({"VELKB"});
  sandbox.InstallStandIn("ZORIN", kStandIn);
  WriteSmallCourse(sandbox);
  auto s = sandbox.Start("VELKB");
  ASSERT_TRUE(StartTestingRun(*s));
  s->Send("\x1b");
  ASSERT_TRUE(s->WaitForText(24, 16, "Quit to main menu [Y/N]? "));
  s->Send("y");
  ASSERT_TRUE(s->WaitForTextAnywhere("started ZORIN"));
  EXPECT_TRUE(EverShown(s->output(), YesEchoAt(41)));
  EXPECT_TRUE(EverShown(s->output(), ShowsWaitNotice));
}

TEST(VelkbE2eTest, LearningModeShowsItsWaitNoticeFromTheModeScreenAndAfterTheTestingRun) {
  {
    SCOPED_TRACE("[B] on the mode screen");
    CourseSandbox sandbox({"VELKB"});
    WriteSmallCourse(sandbox);
    auto s = sandbox.Start("VELKB");
    ASSERT_TRUE(s->WaitForText(5, 25, "[A]   Take test"));
    s->Send("a");
    ASSERT_TRUE(s->WaitForText(4, 16, "[A] Testing Mode (timed)"));
    s->Send("b");
    ASSERT_TRUE(s->WaitForText(1, 21, "QUESTION 1 "));
    EXPECT_TRUE(EverShown(s->output(), ShowsWaitNotice));
  }
  {
    SCOPED_TRACE("Y at the end of the Testing-Mode run");
    CourseSandbox sandbox({"VELKB"});
    WriteSmallCourse(sandbox);
    auto s = sandbox.Start("VELKB");
    ASSERT_TRUE(StartTestingRun(*s));
    // Leave each of the three sections from its first question.
    for (const std::string next : {"QUESTION 46 ", "QUESTION 76 ", ""}) {
      s->Send("a");
      ASSERT_TRUE(s->WaitForText(24, 62, "Next question:"));
      s->PressKey(VTERM_KEY_UP);
      ASSERT_TRUE(s->WaitForText(24, 16, "Leave this section [Y/N]? "));
      s->Send("y");
      if (!next.empty()) {
        ASSERT_TRUE(s->WaitForText(1, 21, next));
      }
    }
    ASSERT_TRUE(s->WaitForText(24, 16, "Go to Learning Mode [Y/N]? "));
    s->Send("y");
    ASSERT_TRUE(s->WaitForText(1, 21, "QUESTION 1 "));
    EXPECT_TRUE(EverShown(s->output(), YesEchoAt(43)));
    EXPECT_TRUE(EverShown(s->output(), ShowsWaitNotice));
  }
}

TEST(VelkbE2eTest, ReturnAsCrLfIsOneEnterAndALoneLineFeedIsNoEnter) {
  CourseSandbox sandbox({"VELKB"});
  WriteSmallCourse(sandbox);
  auto s = sandbox.Start("VELKB");
  ASSERT_TRUE(StartTestingRun(*s));
  s->Send("b");
  ASSERT_TRUE(s->WaitForText(24, 62, "Next question:"));
  // Ctrl-J, as a lone line feed, is refused like any other key.
  s->Send("\n");
  ASSERT_TRUE(s->WaitForQuiet());
  EXPECT_EQ(s->TextAt(1, 21, 11), "QUESTION 1 ");
  // Return on a terminal in new-line mode: one question on, not two.
  s->Send("\r\n");
  ASSERT_TRUE(s->WaitForText(1, 21, "QUESTION 2 "));
  s->Send("c");
  ASSERT_TRUE(s->WaitForText(24, 62, "Next question:"));
  ASSERT_TRUE(s->WaitForQuiet());
  EXPECT_EQ(s->TextAt(1, 21, 11), "QUESTION 2 ");
}

TEST(VelkbE2eTest, ALongRunOfEscBytesOverASlowLinkLeavesTheTestRunning) {
  // As a paste or a key held down over SSH sends them; the longer one reaches well past any
  // stack a byte-by-byte recursion could use.
  for (const std::size_t run_length : {std::size_t{30} * 1024, std::size_t{1} << 20}) {
    SCOPED_TRACE("run of " + std::to_string(run_length));
    CourseSandbox sandbox({"VELKB"});
    WriteSmallCourse(sandbox);
    PtyOptions options;
    options.env = {{"ESCDELAY", "100"}};
    auto s = sandbox.Start("VELKB", options);
    ASSERT_TRUE(StartTestingRun(*s));
    s->Send(std::string(run_length, '\x1b'));
    ASSERT_TRUE(s->WaitForQuiet(std::chrono::milliseconds(500)));
    ASSERT_TRUE(s->running()) << s->Dump();
    EXPECT_EQ(s->TextAt(1, 21, 11), "QUESTION 1 ");
    // Still answering keys: whatever the run left open, Enter closes a prompt and a letter
    // is taken.
    s->Send("\r");
    ASSERT_TRUE(s->WaitForQuiet());
    s->Send("d");
    ASSERT_TRUE(s->WaitForText(24, 62, "Next question:"));
  }
}

TEST(VelkbE2eTest, TheLastCellIsDrawnOnATerminalThatWouldScrollForIt) {
  // TERM=ansi wraps as soon as its last cell is written and cannot switch that off; its
  // insert-character string brings the cell in from the left instead.
  CourseSandbox sandbox({"VELKB"});
  WriteSmallCourse(sandbox);
  PtyOptions options;
  options.term = "ansi";
  auto s = sandbox.Start("VELKB", options);
  ASSERT_TRUE(StartTestingRun(*s));
  s->Send("a");
  ASSERT_TRUE(s->WaitForText(24, 62, "Next question:"));
  s->Send("99");
  ASSERT_TRUE(s->WaitForText(1, 21, "QUESTION 99 "));
  s->Send("a");
  ASSERT_TRUE(s->WaitForText(24, 76, " 100"));
  ASSERT_TRUE(s->WaitForQuiet());
  const ScreenCell first = s->CellAt(24, 76);
  const ScreenCell last = s->CellAt(24, 80);
  EXPECT_EQ(last.ch, U' ');
  EXPECT_EQ(last.bg, first.bg);
  EXPECT_EQ(last.fg, first.fg);
  EXPECT_EQ(last.reverse, first.reverse);
  EXPECT_NE(last.bg, s->CellAt(24, 1).bg) << s->Dump();
  // Nothing scrolled.
  EXPECT_EQ(s->TextAt(1, 21, 12), "QUESTION 99 ");
}

TEST(VelkbE2eTest, HangUpOrAStopSignalDuringARunLeavesTheAnswersOnDisk) {
  for (const int signal_number : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(std::string("signal ") + std::to_string(signal_number));
    CourseSandbox sandbox({"VELKB"});
    WriteSmallCourse(sandbox);
    RecordedRun run(sandbox, "VELKB");
    PtySession& s = run.session();
    ASSERT_TRUE(StartTestingRun(s));
    s.Send("d");
    ASSERT_TRUE(s.WaitForText(24, 62, "Next question:"));
    ASSERT_TRUE(run.SignalProgram(signal_number));
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(sandbox.ReadDataFile("T1B"), "D\r\n" + Lines(99, "-"));
    EXPECT_EQ(run.SettingsAfter(), run.SettingsBefore());
  }
}

}  // namespace
}  // namespace e2e
