#include "console/terminal/local_time_of_day.h"

#include "console/wake_up_path.h"

namespace console::terminal {
namespace {

constexpr long kSecondsPerDay = 86400;

// Rounded down, for times before the epoch too.
std::time_t FloorDivide(std::time_t value, std::time_t by) {
  return value / by - (value % by < 0 ? 1 : 0);
}

long SecondOfDay(std::time_t seconds) {
  return static_cast<long>(seconds - FloorDivide(seconds, kSecondsPerDay) * kSecondsPerDay);
}

}  // namespace

COURSE_WAKE_UP_PATH TimeOfDay LocalTimeOfDay::At(std::time_t seconds, long nanoseconds) {
  const double fraction = static_cast<double>(nanoseconds) * 1e-9;
  // A tick asks twice within its second (for the time shown and for when the next one begins).
  if (known_ && seconds == last_second_) {
    TimeOfDay same = last_;
    same.fraction = fraction;
    return same;
  }
  const std::time_t minute = FloorDivide(seconds, 60);
  if (!known_ || minute != minute_) {
    std::tm local{};
    if (lookup_(&seconds, &local) == nullptr) {
      known_ = false;
      return {0, 0, 0, fraction};
    }
    known_ = true;
    minute_ = minute;
    offset_ = (local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec) - SecondOfDay(seconds);
    last_second_ = seconds;
    last_ = {local.tm_hour, local.tm_min, local.tm_sec, fraction};
    // A leap second (tm_sec 60) is shown as it is, and looked up again at the next second.
    if (local.tm_sec > 59) known_ = false;
    return last_;
  }
  long of_day = SecondOfDay(seconds) + offset_;
  of_day = ((of_day % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
  last_second_ = seconds;
  last_ = {static_cast<int>(of_day / 3600), static_cast<int>(of_day / 60 % 60),
           static_cast<int>(of_day % 60), fraction};
  return last_;
}

}  // namespace console::terminal
