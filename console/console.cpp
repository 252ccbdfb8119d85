#include "console/console.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "console/wake_up_path.h"

namespace console {

COURSE_WAKE_UP_PATH void Console::Present() {
  if (screen_.revision() == presented_revision_) return;
  // Rows not written since the last present still hold what was presented then.
  const std::uint64_t unchanged_before = presented_once_ ? presented_revision_ : 0;
  presented_revision_ = screen_.revision();
  if (presented_once_ && screen_.LooksLikeSince(presented_, unchanged_before)) return;
  backend_.Present(screen_, unchanged_before);
  presented_.TakeRowsWrittenSince(screen_, unchanged_before);
  presented_once_ = true;
}

COURSE_WAKE_UP_PATH KeyCode Console::PollKey() {
  Present();
  double wait = ConsoleBackend::kWaitForever;
  if (changes_at_) {
    wait = std::max(0.0, *changes_at_ - Clock());
    changes_at_.reset();
  }
  return backend_.NextKey(wait);
}

COURSE_WAKE_UP_PATH void Console::ChangesAt(double clock_seconds) {
  if (!changes_at_ || clock_seconds < *changes_at_) changes_at_ = clock_seconds;
}

double Console::NextSecondOfTheDay() {
  const double now = Clock();
  const TimeOfDay t = backend_.WallClock();
  return now + (1.0 - t.fraction);
}

COURSE_WAKE_UP_PATH Console::TimeOfDayShown Console::TimeOfDayNow() {
  // Put together by hand: formatting it is most of what a clock tick costs the program.
  const double now = Clock();
  const TimeOfDay t = backend_.WallClock();
  std::string text = "00:00:00";
  const auto put = [&text](std::size_t at, int value) {
    value = std::abs(value) % 100;
    text[at] = static_cast<char>('0' + value / 10);
    text[at + 1] = static_cast<char>('0' + value % 10);
  };
  put(0, t.hours);
  put(3, t.minutes);
  put(6, t.seconds);
  return {std::move(text), now + (1.0 - t.fraction)};
}

void Console::Tone(double hertz, double ticks) {
  Present();
  backend_.PlayTone(hertz, ticks);
}

void Console::Beep() {
  Present();
  backend_.Bell();
}

}  // namespace console
