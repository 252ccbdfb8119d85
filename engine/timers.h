#pragma once

#include <cstdint>
#include <optional>

#include "console/console.h"
#include "engine/test_settings.h"
#include "engine/test_state.h"

namespace engine {

enum class TickResult { kGoOn, kTimeUp };

// The test clock (charged time, for the minutes left and the time limit) and the time bar of
// the question on the screen, both read from the console clock, which never jumps: a test run
// across midnight is timed like any other. The time of day on row 2 comes from the wall clock.
class Timers {
 public:
  Timers(console::Console& console, const TestSettings& settings, TestState& state)
      : console_(console), settings_(settings), state_(state) {}

  // At every arrival at a question: in Testing Mode the clock starts once per program run, in
  // Learning Mode it starts again.
  void StartTestClock();
  // The time from BeginShowing to EndShowing (explanation screens, loading, drawing) is left
  // out of the test clock.
  void BeginShowing();
  void EndShowing();
  // Draws the bar afresh on row 2 and starts its marker from the right end.
  void StartQuestionTimer();
  // One pass of a key wait: marker, clock, minutes left and the time limit. Tells the console
  // when the next of these is due, so that the wait sleeps until then. Returns kTimeUp, with
  // the state's time_up set, when the time limit has ended the Testing-Mode run; the wait's
  // caller then ends the test.
  TickResult TimerTick();
  // Row 2 as a tick draws it, the limit not tested: a wait shows it before it first waits.
  void ShowTimers();

  // Charged seconds since the test clock stood at zero.
  double Elapsed();

  // The marker's column after `seconds` of an allowance: 40 at the start, 16 at the end,
  // rounded to the nearest column with halfway going to the even one.
  static int MarkerColumn(double seconds, double allowance);
  static long MinutesLeft(double elapsed_seconds, double limit_minutes);

 private:
  void ShowTimers(double now, double e);

  console::Console& console_;
  const TestSettings& settings_;
  TestState& state_;
  // The minutes-left figure the last ShowTimers showed, and the screen's revision of row 2 as
  // it left the row: while that still stands, nothing else has written the row since.
  std::optional<long> minutes_shown_;
  std::uint64_t row_left_at_ = 0;
};

}  // namespace engine
