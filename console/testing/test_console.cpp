/*
 * Plays a script of timed events to a polling program on a simulated clock, from which the time of
 * day is also worked out.
 */
#include "console/testing/test_console.h"

#include <algorithm>
#include <cmath>

namespace console {

ProgramWaiting::~ProgramWaiting() = default;

void TestConsole::Type(const std::string& chars) {
  for (const char c : chars) Press(key::Char(c));
}

KeyCode TestConsole::NextKey(double max_wait_seconds) {
  while (!script_.empty()) {
    Event& next = script_.front();
    if (next.at <= now_) {
      KeyCode key = next.key;
      script_.pop_front();
      if (key.empty()) continue;  // a clock target already reached
      return key;
    }
    // Stops at the next event's time so the clock never overshoots it; the key itself comes with
    // the following poll.
    now_ = std::min(now_ + max_wait_seconds, next.at);
    return {};
  }
  throw ProgramWaiting{};
}

TimeOfDay TestConsole::WallClock() {
  const double seconds = day_start_ + now_;
  // Wraps at midnight: 23:59:59 plus 2 seconds is 86401, which leaves 1.
  const long total = static_cast<long>(std::floor(seconds)) % 86400;
  return {static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60),
          static_cast<int>(total % 60), seconds - std::floor(seconds)};
}

void TestConsole::PlayTone(double hertz, double ticks) {
  sounds_.push_back({hertz, ticks});
  now_ += ticks / Console::kTicksPerSecond;
}

}  // namespace console
