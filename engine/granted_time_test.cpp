// The timing rules of a student's granted time: the scaling and its rounding, the limit, the
// allowance and the minutes left, and the time bar and time-up on the engine's own clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "console/glyphs.h"
#include "engine/run_hooks.h"
#include "engine/test_rules.h"
#include "engine/test_time.h"
#include "engine/testing/engine_harness.h"
#include "engine/timers.h"

namespace engine {
namespace {

namespace key = console::key;
using program::RunOutcome;
using test_support::EngineHarness;
using test_support::PracticeSettings;

const TestTime kStandard = TestTime::Standard();
const TestTime kHalfAgain = TestTime::Scaled(150);
const TestTime kDouble = TestTime::Scaled(200);
const TestTime kAThird = TestTime::Scaled(133);
const TestTime kATenth = TestTime::Scaled(110);
const TestTime kUntimed = TestTime::Untimed();

TEST(GrantedTimeTest, ScaledSecondsRoundToTheNearestWholeSecondAHalfUp) {
  const struct {
    int seconds;
    TestTime time;
    int scaled;
  } cases[] = {
      {25, kStandard, 25},
      {25, kUntimed, 25},
      {25, kHalfAgain, 38},
      {45, kHalfAgain, 68},
      {70, kHalfAgain, 105},
      {3600, kDouble, 7200},
      {3600, kAThird, 4788},
      {25, kAThird, 33},
      // 49.5 exactly: a factor in floating point would make it 49.499... or 49.500...1.
      {45, kATenth, 50},
      {35, kATenth, 39},
      {0, kDouble, 0},
      {3600, TestTime::Scaled(400), 14400},
      {3600, TestTime::Scaled(100), 3600},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaledSeconds(c.seconds, c.time), c.scaled)
        << c.seconds << " " << TestTimeText(c.time);
  }
}

TEST(GrantedTimeTest, TimeTexts) {
  const struct {
    TestTime time;
    const char* text;
  } cases[] = {
      {kStandard, "standard"},
      {kUntimed, "untimed"},
      {kHalfAgain, "x1.5"},
      {kDouble, "x2"},
      {kAThird, "x1.33"},
      {TestTime::Scaled(105), "x1.05"},
      {TestTime::Scaled(100), "x1"},
      {TestTime::Scaled(400), "x4"},
  };
  for (const auto& c : cases) EXPECT_EQ(TestTimeText(c.time), c.text);
}

TEST(GrantedTimeTest, LimitAllowanceAndMinutesLeftPerModeAndTime) {
  const struct {
    TestTime time;
    Mode mode;
    int allowance_1, allowance_5;  // 25 s and 70 s in the standard time
    std::optional<int> limit;      // the Testing-Mode limit, whatever the mode
    bool shows_minutes;
  } cases[] = {
      {kStandard, Mode::kTesting, 25, 70, 3600, true},
      {kHalfAgain, Mode::kTesting, 38, 105, 5400, true},
      {kAThird, Mode::kTesting, 33, 93, 4788, true},
      {kUntimed, Mode::kTesting, 25, 70, std::nullopt, false},
      // Learning Mode keeps the standard allowances, and never shows minutes.
      {kHalfAgain, Mode::kLearning, 25, 70, 5400, false},
      {kUntimed, Mode::kLearning, 25, 70, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TestTimeText(c.time) + (c.mode == Mode::kTesting ? " testing" : " learning"));
    TestSettings s = PracticeSettings();
    s.granted_time = c.time;
    EXPECT_EQ(AllowanceIn(s, c.mode, 1), c.allowance_1);
    EXPECT_EQ(AllowanceIn(s, c.mode, 5), c.allowance_5);
    EXPECT_EQ(AllowanceIn(s, c.mode, 13), 0) << "past the table";
    EXPECT_EQ(TestingTimeLimit(s), c.limit);
    EXPECT_EQ(ShowsMinutesLeft(s, c.mode), c.shows_minutes);
  }
}

TEST(GrantedTimeTest, TimeIsUpAtTheScaledLimitInTestingModeOnly) {
  const struct {
    TestTime time;
    Mode mode;
    bool ends_run;
    double seconds;
    bool up;
  } cases[] = {
      {kStandard, Mode::kTesting, true, 3599.9, false},
      {kStandard, Mode::kTesting, true, 3600, true},
      {kHalfAgain, Mode::kTesting, true, 3600, false},
      {kHalfAgain, Mode::kTesting, true, 5399.9, false},
      {kHalfAgain, Mode::kTesting, true, 5400, true},
      {kAThird, Mode::kTesting, true, 4788, true},
      {kAThird, Mode::kTesting, true, 4787.9, false},
      {kUntimed, Mode::kTesting, true, 1e6, false},
      {kHalfAgain, Mode::kLearning, true, 1e6, false},
      {kStandard, Mode::kTesting, false, 1e6, false},
  };
  for (const auto& c : cases) {
    TestSettings s = PracticeSettings();
    s.granted_time = c.time;
    s.time_limit_ends_run = c.ends_run;
    EXPECT_EQ(TimeIsUp(s, c.mode, c.seconds), c.up)
        << TestTimeText(c.time) << " at " << c.seconds << (c.ends_run ? "" : " (no end)");
  }
}

TEST(GrantedTimeTest, MinutesLeftCountFromAScaledLimit) {
  const struct {
    double seconds;
    double limit_minutes;
    long figure;
  } cases[] = {
      {0, 90, 90},          {59.5, 90, 89}, {60 * 60, 90, 30},    {89.5 * 60, 90, 1},
      {89.995 * 60, 90, 0}, {0, 79.8, 80},  {0.8 * 60, 79.8, 79}, {79.5 * 60, 79.8, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Timers::MinutesLeft(c.seconds, c.limit_minutes), c.figure)
        << c.seconds << "/" << c.limit_minutes;
  }
}

// The leftmost marker on the time bar, or 0 when there is none.
int LeftmostMarker(const EngineHarness& h) {
  for (int col = 16; col <= 40; ++col) {
    if (h.screen().At(2, col).ch == static_cast<std::uint8_t>(console::glyph::kMarker)) return col;
  }
  return 0;
}

// What the answer wait gave back, and the console clock then.
struct Waited {
  AnswerKey key;
  double at = -1;
};

// Question `question` shown with its bar drawn after `charged` seconds of the test; the
// answer wait gets Esc `seconds` later. A time-up the wait reports goes to the run hooks, as
// the question loop sends it.
RunOutcome WaitOn(EngineHarness& h, const TestTime& time, Mode mode, int question, double charged,
                  double seconds, Waited* waited = nullptr) {
  TestSettings s = PracticeSettings();
  s.granted_time = time;
  h.keys.PressAt(seconds, key::kEscKey);
  return h.Run(s, [&](TestEngine& e) {
    test_support::ShowForWait(e, {.question = question, .mode = mode, .charged = charged});
    const AnswerKey k = e.keys().WaitAnswerKey(Navigation::kOff);
    if (waited) *waited = {k, e.console().Clock()};
    if (k.kind == AnswerKey::Kind::kTimeUp) {
      RunHooks(e.frame(), e.settings(), e.state(), e.files(), e.explanations()).OnTimeUp();
    }
    e.console().Locate(3, 1);
    e.console().Print("returned");
  });
}

TEST(GrantedTimeTest, RowTwoOnTheEnginesClock) {
  const struct {
    TestTime time;
    Mode mode;
    int question;
    double charged, seconds;
    int marker;
    const char* minutes;  // row 2, columns 51 to 66
  } cases[] = {
      // 12.5 s of question 1's 25 s in the standard time; of its 38 s with half again.
      {kStandard, Mode::kTesting, 1, 0, 12.5, 28, " 60 MINUTES LEFT"},
      {kHalfAgain, Mode::kTesting, 1, 0, 12.5, 32, " 90 MINUTES LEFT"},
      {kHalfAgain, Mode::kTesting, 1, 0, 38, 16, " 90 MINUTES LEFT"},
      {kHalfAgain, Mode::kTesting, 5, 0, 52.5, 28, " 90 MINUTES LEFT"},
      {kHalfAgain, Mode::kTesting, 5, 3600, 10, 38, " 30 MINUTES LEFT"},
      {kDouble, Mode::kTesting, 1, 0, 25, 28, "120 MINUTES LEFT"},
      // From 100 to 99: the figure moves back to its column, leaving no digit behind.
      {kDouble, Mode::kTesting, 1, 20.5 * 60, 40, 21, " 99 MINUTES LEFT"},
      // Untimed: the bar as in Learning Mode, no minutes, no limit even after hours.
      {kUntimed, Mode::kTesting, 1, 0, 12.5, 28, "                "},
      {kUntimed, Mode::kTesting, 1, 5 * 3600, 12.5, 28, "                "},
      // Learning Mode is the same in every time.
      {kHalfAgain, Mode::kLearning, 1, 0, 12.5, 28, "                "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TestTimeText(c.time) + " question " + std::to_string(c.question) + " at " +
                 std::to_string(c.seconds));
    EngineHarness h;
    WaitOn(h, c.time, c.mode, c.question, c.charged, c.seconds);
    EXPECT_EQ(h.Text(3, 1, 8), "returned");
    EXPECT_EQ(LeftmostMarker(h), c.marker);
    EXPECT_EQ(h.Text(2, 51, 16), c.minutes);
    EXPECT_EQ(h.Text(2, 50, 1), " ");
  }
}

TEST(GrantedTimeTest, TimeIsUpComesAtTheScaledLimit) {
  const struct {
    TestTime time;
    double charged;  // before the wait, which lasts 100 s
    bool up;
  } cases[] = {
      {kStandard, 3600 - 30, true},    {kHalfAgain, 3600 - 30, false},
      {kHalfAgain, 5400 - 101, false}, {kHalfAgain, 5400 - 30, true},
      {kAThird, 4788 - 30, true},      {kUntimed, 100 * 3600, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TestTimeText(c.time) + " after " + std::to_string(c.charged));
    EngineHarness h;
    Waited waited;
    const RunOutcome outcome = WaitOn(h, c.time, Mode::kTesting, 3, c.charged, 100, &waited);
    if (c.up) {
      EXPECT_EQ(h.Text(12, 30, 11), "Time is up!");
      // The limit is passed 30 s into the wait: the time-up screen comes then, not at the key.
      EXPECT_EQ(waited.key.kind, AnswerKey::Kind::kTimeUp);
      EXPECT_NEAR(waited.at, 30, 0.01);
      EXPECT_DOUBLE_EQ(h.keys.now(), 100);
      EXPECT_EQ(outcome.kind, RunOutcome::Kind::kWaiting);
    } else {
      EXPECT_EQ(outcome.kind, RunOutcome::Kind::kEnded);
      EXPECT_EQ(h.Text(3, 1, 8), "returned");
      EXPECT_EQ(waited.key.kind, AnswerKey::Kind::kEsc);
    }
  }
}

}  // namespace
}  // namespace engine
