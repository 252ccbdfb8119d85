#pragma once

#include <ctime>

#include "console/backend.h"

namespace console::terminal {

// The wall clock's time of day in the machine's time zone, at the cost of a division. Finding
// the zone's offset from UTC (localtime_r, which searches the zone's changes) cost more than all
// else a waiting program does at a clock tick, so it is found once for each minute of UTC: no
// zone changes its offset within one (daylight saving starts and ends on whole minutes, also
// where the offset is of half or three quarters of an hour).
class LocalTimeOfDay {
 public:
  // Where the time of day at `seconds` since the epoch is found; localtime_r unless a test
  // says otherwise.
  using Lookup = std::tm* (*)(const std::time_t*, std::tm*);
  explicit LocalTimeOfDay(Lookup lookup = ::localtime_r) : lookup_(lookup) {}

  TimeOfDay At(std::time_t seconds, long nanoseconds);

 private:
  Lookup lookup_;
  bool known_ = false;
  std::time_t minute_ = 0;       // of UTC, the one `offset_` was found for
  long offset_ = 0;              // seconds from UTC's time of day to the zone's
  std::time_t last_second_ = 0;  // the second last asked for, and its time of day
  TimeOfDay last_{};
};

}  // namespace console::terminal
