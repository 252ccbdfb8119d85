/*
 * Plays scripted keys into whole engine runs and checks what the timers leave on row 2, while two
 * tests call the static calculations directly. Keys are queued with PressAt before Run starts, and
 * a wait inside the run lasts until its key arrives or the time limit cuts in, so the key's second
 * fixes the moment at which the bar and the figures are read. WaitUntil, RunIntoTimeUp and
 * RunLoopIntoTimeUp wrap that order for a single wait, a wait close to the limit and the question
 * loop.
 */
#include "engine/timers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/colors.h"
#include "console/glyphs.h"
#include "engine/question_loop.h"
#include "engine/run_hooks.h"
#include "engine/testing/engine_harness.h"

namespace engine {
namespace {

namespace key = console::key;
namespace glyph = console::glyph;
using console::kAccent;
using console::kNormal;
using program::RunOutcome;
using test_support::AnswerTaken;
using test_support::EngineHarness;
using test_support::PracticeSettings;
using test_support::ShowForWait;

// The leftmost marker on the bar, or 0 when there is none.
int LeftmostMarker(const EngineHarness& h) {
  for (int col = 16; col <= 40; ++col) {
    if (h.screen().At(2, col).ch == static_cast<std::uint8_t>(glyph::kMarker)) return col;
  }
  return 0;
}

// Question `question` shown at time 0 with its bar drawn; the answer wait gets Esc at `seconds`.
void WaitUntil(EngineHarness& h, int question, double seconds, Mode mode = Mode::kTesting) {
  h.keys.PressAt(seconds, key::kEscKey);
  h.Run(PracticeSettings(), [&](TestEngine& e) {
    ShowForWait(e, {.question = question, .mode = mode});
    e.keys().WaitAnswerKey(Navigation::kOff);
  });
}

// The column is 40 less 24 times the used share of the allowance. With 24 s allowed each second is
// one column: 1.5 s gives 38.5 and 2.5 s gives 37.5, and both must come out as 38.
TEST(TimersTest, MarkerColumnRoundsHalfwayToEven) {
  const struct {
    double seconds, allowance;
    int column;
  } cases[] = {
      {0, 25, 40},   {0.5, 25, 40}, {0.6, 25, 39},  {12.5, 25, 28}, {25, 25, 16},
      {20, 70, 33},  {35, 70, 28},  {70, 70, 16},   {0.5, 24, 40},  {1.5, 24, 38},
      {2.5, 24, 38}, {3.5, 24, 36}, {23.5, 24, 16},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Timers::MarkerColumn(c.seconds, c.allowance), c.column)
        << c.seconds << "/" << c.allowance;
  }
}

// Question 5 at 20 s has used 20/70 of the 24 columns, 6.86, so its marker is at 33.14 and drawn
// at 33. The cases at 60 s and 200 s are past their allowance and must hold the marker at 16.
TEST(TimersTest, MarkerFillsTheBarFromTheRightAsTheAllowanceRunsOut) {
  const struct {
    int question;  // 25 s for question 1, 70 s for question 5
    double seconds;
    int leftmost;
  } cases[] = {
      {1, 0.3, 40}, {1, 12.5, 28}, {1, 25, 16}, {1, 60, 16},  {5, 1.0, 40},
      {5, 20, 33},  {5, 35, 28},   {5, 70, 16}, {5, 200, 16},
  };
  for (const auto& c : cases) {
    EngineHarness h;
    WaitUntil(h, c.question, c.seconds);
    EXPECT_EQ(LeftmostMarker(h), c.leftmost) << c.question << " at " << c.seconds;
    EXPECT_EQ(h.ColorAt(2, c.leftmost), kAccent);
    EXPECT_EQ(h.Text(2, 16, c.leftmost - 16), std::string(c.leftmost - 16, glyph::kDoubleRule));
  }
}

// By 10 s the first bar has reached column 30 (40 less 9.6), so a restart that left old markers
// standing would still show 30 as the leftmost.
TEST(TimersTest, BarIsRedrawnWholeAndStartsAgain) {
  EngineHarness h;
  h.keys.PressAt(10, key::kEscKey);
  h.keys.PressAt(11, key::kEscKey);
  int after_restart = -1;
  h.Run(PracticeSettings(), [&](TestEngine& e) {
    ShowForWait(e, {.question = 1});
    e.keys().WaitAnswerKey(Navigation::kOff);
    e.timers().StartQuestionTimer();
    e.keys().WaitAnswerKey(Navigation::kOff);
    after_restart = 0;
  });
  EXPECT_EQ(after_restart, 0);
  EXPECT_EQ(LeftmostMarker(h), 39);  // one second into the fresh bar
  EXPECT_EQ(h.ColorAt(2, 16), kNormal);
}

// Of question 5's 70 s, 20 s put the marker at 33 and 35 s would put it at 28. AnswerTaken comes
// between the two waits, so the second one shows whether the marker still runs. The figure
// expected is 2 for both values of `revision`.
TEST(TimersTest, AnsweredQuestionStopsTheMarkerAndTheMinutesUnlessRevised) {
  for (const bool revision : {false, true}) {
    EngineHarness h;
    h.keys.PressAt(20, key::Char('a'));
    h.keys.PressAt(35, key::kEnterKey);
    h.Run(PracticeSettings(), [&](TestEngine& e) {
      // 58.5 minutes charged: the figure is 2 when the answer comes, and would be 1 at the end.
      ShowForWait(e, {.question = 5, .charged = 3510});
      e.keys().WaitAnswerKey(Navigation::kOff);
      AnswerTaken(e, revision);
      e.keys().WaitAnswerKey(Navigation::kOn);
    });
    EXPECT_EQ(LeftmostMarker(h), revision ? 28 : 33);
    EXPECT_EQ(h.Text(2, 51, 4), " 2  ");
  }
}

// The figure is the limit less the minutes used, and a minute counts as used slightly before it is
// full: at 59.3 s of an hour the figure is still 60, at 59.5 s already 59. Past the limit it goes
// negative, so 31 minutes of 30 give -1.
TEST(TimersTest, MinutesLeftFigure) {
  const struct {
    double seconds;
    int limit;
    long figure;
  } cases[] = {
      {0, 60, 60},        {59.3, 60, 60},        {59.5, 60, 59},       {30.5 * 60, 60, 30},
      {59.5 * 60, 60, 1}, {58.995 * 60, 60, 1},  {59.995 * 60, 60, 0}, {29 * 60, 30, 1},
      {31 * 60, 30, -1},  {31.995 * 60, 30, -2}, {45 * 60, 30, -15},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Timers::MinutesLeft(c.seconds, c.limit), c.figure) << c.seconds << "/" << c.limit;
  }
}

// 61 s after 14:05:09 is 14:06:10, and one minute is gone from the 60. The mode decides only about
// the minutes text in columns 51 to 66; the clock at column 68 is expected in both.
TEST(TimersTest, RowTwoShowsMinutesLeftAndTheClockInTestingModeOnly) {
  for (const Mode mode : {Mode::kTesting, Mode::kLearning}) {
    EngineHarness h;
    h.keys.set_time_of_day(14, 5, 9);
    WaitUntil(h, 1, 61, mode);
    EXPECT_EQ(h.Text(2, 68, 8), "14:06:10");
    EXPECT_EQ(h.ColorAt(2, 68), kAccent);
    if (mode == Mode::kTesting) {
      EXPECT_EQ(h.Text(2, 51, 16), " 59 MINUTES LEFT");
      EXPECT_EQ(h.ColorAt(2, 52), kAccent);
      EXPECT_EQ(h.ColorAt(2, 55), kNormal);
    } else {
      EXPECT_EQ(h.Text(2, 51, 16), std::string(16, ' '));
    }
  }
}

// Timers remembers the figure it last showed together with the revision of row 2, because an
// unchanged figure alone does not prove that the text is still on the screen. A partial overwrite
// and a cleared screen must both bring the whole text back.
TEST(TimersTest, MinutesLeftComeBackWhereRowTwoWasWrittenOver) {
  EngineHarness h;
  h.Run(PracticeSettings(), [&](TestEngine& e) {
    ShowForWait(e, {.question = 1, .mode = Mode::kTesting});
    e.timers().ShowTimers();
    ASSERT_EQ(h.Text(2, 51, 16), " 60 MINUTES LEFT");
    // Another writer on the row: the figure has not changed, but the next tick draws it again.
    e.console().Locate(2, 51);
    e.console().Print("xxxx");
    e.timers().ShowTimers();
    EXPECT_EQ(h.Text(2, 51, 16), " 60 MINUTES LEFT");
    EXPECT_EQ(h.ColorAt(2, 52), kAccent);
    e.console().ClearScreen();
    e.timers().ShowTimers();
    EXPECT_EQ(h.Text(2, 51, 16), " 60 MINUTES LEFT");
    // The sixteen characters from column 51 end at 66, so the cursor stands one further on.
    EXPECT_EQ(h.screen().cursor_col(), 67) << "where writing the row leaves the cursor";
  });
}

TEST(TimersTest, ClockKeepsCountingAcrossMidnight) {
  EngineHarness h;
  h.keys.set_time_of_day(23, 59, 50);
  WaitUntil(h, 1, 20);
  EXPECT_EQ(h.Text(2, 68, 8), "00:00:10");
  EXPECT_EQ(LeftmostMarker(h), 21);  // 20 s of 25: the bar runs on
  EXPECT_EQ(h.Text(2, 51, 4), " 60 ");
}

// What a key wait gave back, and the state's time_up after it.
struct Waited {
  AnswerKey key;
  bool time_up = false;
};

// At the wait given, with the limit reached after 30 s of it.
RunOutcome RunIntoTimeUp(EngineHarness& h, Navigation navigation, bool ends_run, Mode mode,
                         Waited* waited = nullptr) {
  TestSettings s = PracticeSettings();
  s.time_limit_ends_run = ends_run;
  // With 3570 s charged beforehand, the hour is full 30 s into the wait. This Esc ends the wait
  // only where the limit does not.
  h.keys.PressAt(100, key::kEscKey);
  return h.Run(s, [&](TestEngine& e) {
    ShowForWait(e, {.question = 3,
                    .mode = mode,
                    .charged = 60 * 60 - 30,
                    .answer_pending = navigation == Navigation::kOff});
    const AnswerKey k = e.keys().WaitAnswerKey(navigation);
    if (waited) *waited = {k, e.state().time_up};
    // Printed after the wait, this text shows that control came back to the caller.
    e.console().Locate(3, 1);
    e.console().Print("returned");
  });
}

// The wait may only report the time-up: the message on row 12, the beeps and the answers in T9T
// must not appear here, as they belong to the code that called it.
TEST(TimersTest, KeyWaitReportsTheTimeUpInEitherWaitAndLeavesTheRestToItsCaller) {
  for (const Navigation navigation : {Navigation::kOff, Navigation::kOn}) {
    EngineHarness h;
    Waited waited;
    const RunOutcome outcome = RunIntoTimeUp(h, navigation, true, Mode::kTesting, &waited);
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::kEnded);
    EXPECT_EQ(waited.key.kind, AnswerKey::Kind::kTimeUp);
    EXPECT_TRUE(waited.time_up);
    // At the limit, 30 s into the wait: the Esc at 100 s is never read.
    EXPECT_NEAR(h.keys.now(), 30, 0.01);
    EXPECT_EQ(h.Text(3, 1, 8), "returned");
    EXPECT_EQ(h.Text(12, 30, 11), std::string(11, ' '));
    EXPECT_TRUE(h.keys.sounds().empty());
    EXPECT_FALSE(h.FileExists("T9T"));
  }
}

// A Testing-Mode run of the question loop: question 1 gets "c" at 5 s, and for the answer
// wait Enter at 6 s shows question 2; the hour's limit then ends the run at the wait given,
// and `after` comes at `seconds`.
RunOutcome RunLoopIntoTimeUp(EngineHarness& h, Navigation navigation, double seconds,
                             const console::KeyCode& after) {
  TestSettings s = PracticeSettings();
  s.explanation_file.assign(s.explanation_file.size(), 0);
  h.WritePlainBank(s);
  h.keys.PressAt(5, key::Char('c'));
  // With kOff, Enter moves on to question 2, which then waits for its answer. With kOn it is left
  // out, so the run stays in the wait that follows question 1's answer.
  if (navigation == Navigation::kOff) h.keys.PressAt(6, key::kEnterKey);
  h.keys.PressAt(seconds, after);
  return h.Run(s, [](TestEngine& e) {
    RunHooks hooks(e.frame(), e.settings(), e.state(), e.files(), e.explanations());
    QuestionLoop loop(e.idioms(), e.settings(), e.state(), e.files(), e.screen(), e.timers(),
                      e.keys(), e.tutoring(), hooks, e.recorder());
    loop.StartTestingRun();
  });
}

// The last key comes after 3600 s in both halves, so it is read at the time-up prompt: Esc leads
// to the quit prompt, while "x" lets the run write its answers and hand over to the next program.
TEST(TimersTest, TimeUpEndsTheTestInEitherWait) {
  for (const Navigation navigation : {Navigation::kOff, Navigation::kOn}) {
    EngineHarness h;
    const RunOutcome outcome = RunLoopIntoTimeUp(h, navigation, 3700, key::kEscKey);
    // Esc at the time-up prompt opens the quit prompt; with no more keys it waits there.
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::kWaiting);
    EXPECT_EQ(h.Text(12, 30, 11), "Time is up!");
    EXPECT_EQ(h.ColorAt(12, 30), console::kBlinkingAccent);
    EXPECT_EQ(h.keys.sounds().size(), 2u);
    EXPECT_TRUE(h.keys.sounds()[0].beep() && h.keys.sounds()[1].beep());
    EXPECT_DOUBLE_EQ(h.keys.now(), 3700);
  }
  for (const Navigation navigation : {Navigation::kOff, Navigation::kOn}) {
    EngineHarness h;
    const RunOutcome outcome = RunLoopIntoTimeUp(h, navigation, 3640, key::Char('x'));
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::kHandedOver);
    EXPECT_EQ(outcome.program, "ZORIN");
    EXPECT_EQ(h.Text(12, 20, 26), "One moment, please ... ...");
    // Only question 1 was answered in either wait, so its C is followed by eleven dashes.
    EXPECT_EQ(h.ReadFile("T9T"),
              test_support::Lines({"C", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-"}));
  }
}

// Esc at 100 s brings the charged time to 3670 s, 61 whole minutes, so a limit that does not end
// the run shows -1. The minus sign takes the column that is blank before a positive figure.
TEST(TimersTest, NoTimeUpInLearningModeOrWhereTheLimitOnlyFeedsTheFigure) {
  const struct {
    bool ends_run;
    Mode mode;
    const char* figure;
  } cases[] = {{true, Mode::kLearning, "    "}, {false, Mode::kTesting, "-1  "}};
  for (const auto& c : cases) {
    EngineHarness h;
    const RunOutcome outcome = RunIntoTimeUp(h, Navigation::kOff, c.ends_run, c.mode);
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::kEnded);
    EXPECT_EQ(h.Text(3, 1, 8), "returned");
    EXPECT_EQ(h.Text(2, 51, 4), c.figure);
  }
}

// The run's clock moves on five minutes while the charged time must still be 0, so BeginShowing
// has to come before the explanation page and EndShowing after the question is drawn.
TEST(TimersTest, ShowingTimeIsNotCharged) {
  EngineHarness h;
  h.WriteFile("MESS9T3", test_support::ExplanationFile("1", std::vector<std::string>(9, "page")));
  h.WritePlainBank(PracticeSettings());
  h.keys.PressAt(300, key::Char('x'));  // five minutes on the explanation page
  double charged = -1;
  h.Run(PracticeSettings(), [&](TestEngine& e) {
    e.timers().StartTestClock();  // question 1 is current from the start
    e.timers().BeginShowing();
    e.explanations().ShowExplanationScreens(1);
    e.files().LoadQuestionGroup(1);
    e.screen().ShowSectionHeader();
    e.screen().ShowQuestionNumber();
    e.screen().ShowQuestion();
    e.timers().EndShowing();
    charged = e.timers().Elapsed();
  });
  EXPECT_DOUBLE_EQ(h.keys.now(), 300);
  EXPECT_DOUBLE_EQ(charged, 0);
}

// The second StartTestClock, still in Testing Mode, must not reset the 50 s already counted; the
// third, after the switch to Learning Mode, must bring the count back to 0.
TEST(TimersTest, TestingModeClockStartsOnceLearningModeClockAtEveryQuestion) {
  EngineHarness h;
  h.keys.RunUntil(50);
  h.keys.PressAt(50, key::Char('x'));
  double testing = -1, learning = -1;
  h.Run(PracticeSettings(), [&](TestEngine& e) {
    e.timers().StartTestClock();
    e.idioms().WaitKeyOrQuit();
    e.timers().StartTestClock();
    testing = e.timers().Elapsed();
    test_support::EnterMode(e, Mode::kLearning);
    e.timers().StartTestClock();
    learning = e.timers().Elapsed();
  });
  EXPECT_DOUBLE_EQ(testing, 50);
  EXPECT_DOUBLE_EQ(learning, 0);
}

}  // namespace
}  // namespace engine
