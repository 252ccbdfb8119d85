#include "engine/timers.h"

#include <optional>
#include <string>
#include <utility>

#include "console/colors.h"
#include "console/glyphs.h"
#include "console/rounding.h"
#include "console/wake_up_path.h"
#include "engine/test_rules.h"

namespace engine {
namespace {

constexpr int kBarRow = 2;
constexpr int kBarFirstColumn = 16;
constexpr int kBarLength = 24;
constexpr int kMarkerStartColumn = kBarFirstColumn + kBarLength;  // just right of the bar
constexpr int kMinutesColumn = 51;
constexpr int kMinutesTextColumn = 55;
constexpr int kMinutesTextLength = 12;  // "MINUTES LEFT"
constexpr int kClockColumn = 68;
// A wait ends this long after the moment a figure changes, so that it has changed by then: a
// rounding that goes to the even neighbour changes only just after its halfway point.
constexpr double kPastTheChange = 1e-4;

}  // namespace

int Timers::MarkerColumn(double seconds, double allowance) {
  return kMarkerStartColumn -
         static_cast<int>(console::RoundHalfToEven(seconds / allowance * kBarLength));
}

long Timers::MinutesLeft(double elapsed_seconds, double limit_minutes) {
  return static_cast<long>(console::RoundDown(limit_minutes + 0.99 - elapsed_seconds / 60));
}

double Timers::Elapsed() {
  return console_.Clock() - state_.timers.clock_start;
}

void Timers::StartTestClock() {
  TimerState& t = state_.timers;
  if (!t.clock_started || state_.mode == Mode::kLearning) {
    t.clock_start = console_.Clock();
    t.clock_started = true;
  }
}

void Timers::BeginShowing() {
  state_.timers.show_mark = console_.Clock();
}

void Timers::EndShowing() {
  TimerState& t = state_.timers;
  t.clock_start += console_.Clock() - t.show_mark;
}

void Timers::StartQuestionTimer() {
  auto& c = console_;
  c.Locate(kBarRow, kBarFirstColumn);
  c.Print(std::string(kBarLength, console::glyph::kDoubleRule));
  state_.timers.bar_mark = Elapsed();
}

COURSE_WAKE_UP_PATH TickResult Timers::TimerTick() {
  auto& c = console_;
  const TestSettings& s = settings_;
  const double now = c.Clock();
  const double e = now - state_.timers.clock_start;
  ShowTimers(now, e);
  if (TimeIsUp(s, state_.mode, e)) {
    state_.time_up = true;
    return TickResult::kTimeUp;
  }
  const std::optional<int> limit = TestingTimeLimit(s);
  if (state_.mode == Mode::kTesting && s.time_limit_ends_run.value() && limit) {
    c.ChangesAt(now + (*limit - e) + kPastTheChange);
  }
  return TickResult::kGoOn;
}

void Timers::ShowTimers() {
  const double now = console_.Clock();
  ShowTimers(now, now - state_.timers.clock_start);
}

COURSE_WAKE_UP_PATH void Timers::ShowTimers(double now, double e) {
  auto& c = console_;
  const TestSettings& s = settings_;
  const TestState& state = state_;
  const double allowance = AllowanceIn(s, state.mode, state.current_question);
  const bool row_as_left = c.screen().row_written_at(kBarRow) == row_left_at_;
  const std::optional<long> minutes_shown = std::exchange(minutes_shown_, std::nullopt);

  const double bar_seconds = e - state.timers.bar_mark;
  if (allowance > 0 && bar_seconds <= allowance && (state.answer_pending || state.revision)) {
    c.Locate(kBarRow, MarkerColumn(bar_seconds, allowance));
    c.SetColor(console::kAccent);
    c.Print(console::glyph::kMarker);
    c.SetColor(console::kNormal);
    // The marker moves on when the steps it has gone round up to one more.
    const double steps = console::RoundHalfToEven(bar_seconds / allowance * kBarLength);
    const double next_step = (steps + 0.5) * allowance / kBarLength;
    if (next_step <= allowance) c.ChangesAt(now + (next_step - bar_seconds) + kPastTheChange);
  }

  c.Locate(kBarRow, kClockColumn);
  c.SetColor(console::kAccent);
  const console::Console::TimeOfDayShown time_of_day = c.TimeOfDayNow();
  c.Print(time_of_day.text);
  c.SetColor(console::kNormal);
  c.ChangesAt(time_of_day.next_second + kPastTheChange);

  if (ShowsMinutesLeft(s, state.mode) && state.answer_pending) {
    const double limit_minutes = TestingTimeLimit(s).value() / 60.0;
    const long minutes_left = MinutesLeft(e, limit_minutes);
    if (row_as_left && minutes_left == minutes_shown) {
      // Still on the screen as drawn (it changes once a minute): the cursor goes where writing
      // it would leave it.
      c.Locate(kBarRow, kMinutesTextColumn + kMinutesTextLength);
      c.SetColor(console::kNormal);
    } else {
      // A figure of three digits (a granted time of 100 minutes or more) starts a column to
      // the left, so that its blank still stands before "MINUTES LEFT".
      c.Locate(kBarRow, minutes_left >= 100 ? kMinutesColumn - 1 : kMinutesColumn);
      c.SetColor(console::kAccent);
      c.Print(console::Num{minutes_left});
      c.Locate(kBarRow, kMinutesTextColumn);
      c.SetColor(console::kNormal);
      c.Print("MINUTES LEFT");
    }
    minutes_shown_ = minutes_left;
    // The figure drops by one when the elapsed minutes pass the limit plus 0.99 minus it.
    const double next_drop = (limit_minutes + 0.99 - minutes_left) * 60;
    c.ChangesAt(now + (next_drop - e) + kPastTheChange);
  }
  row_left_at_ = c.screen().row_written_at(kBarRow);
}

}  // namespace engine
