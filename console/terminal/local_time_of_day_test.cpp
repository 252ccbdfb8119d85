#include "console/terminal/local_time_of_day.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace console::terminal {
namespace {

// The zone for as long as this lives.
class ZoneOf {
 public:
  explicit ZoneOf(const char* zone) {
    if (const char* before = std::getenv("TZ")) before_ = before;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneOf() {
    if (before_.empty()) {
      ::unsetenv("TZ");
    } else {
      ::setenv("TZ", before_.c_str(), 1);
    }
    ::tzset();
  }

 private:
  std::string before_;
};

// Each second around the zone's changes, one after the other as a waiting program sees them
// and in jumps (a clock set, a machine woken), is the time localtime_r gives.
TEST(LocalTimeOfDayTest, EverySecondAroundAChangeOfTheZoneIsLocalTime) {
  struct Case {
    const char* zone;
    std::time_t change;  // UTC
  };
  const Case cases[] = {
      {"Europe/Berlin", 1774746000},        // 2026-03-29 01:00 UTC: an hour forward
      {"Europe/Berlin", 1792890000},        // 2026-10-25 01:00 UTC: an hour back
      {"America/New_York", 1772953200},     // 2026-03-08 07:00 UTC
      {"Australia/Lord_Howe", 1775314800},  // 2026-04-04 15:00 UTC: half an hour back
      {"Asia/Kathmandu", 1774746000},       // +05:45, no change
      {"UTC", 1774746000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    const ZoneOf zone(c.zone);
    std::vector<std::time_t> times;
    for (std::time_t t = c.change - 150; t <= c.change + 150; ++t) times.push_back(t);
    for (std::time_t t : {c.change + 86400 * 200, c.change - 1, c.change + 3599, c.change - 86400,
                          c.change, static_cast<std::time_t>(-100)}) {
      times.push_back(t);
    }
    LocalTimeOfDay clock;
    for (const std::time_t t : times) {
      std::tm expected{};
      ASSERT_NE(::localtime_r(&t, &expected), nullptr);
      const TimeOfDay got = clock.At(t, 250'000'000);
      ASSERT_EQ(got.hours * 3600 + got.minutes * 60 + got.seconds,
                expected.tm_hour * 3600 + expected.tm_min * 60 + expected.tm_sec)
          << "at " << t;
      EXPECT_DOUBLE_EQ(got.fraction, 0.25);
      // Asked again within the same second, as a tick does.
      const TimeOfDay again = clock.At(t, 750'000'000);
      ASSERT_EQ(again.hours * 3600 + again.minutes * 60 + again.seconds,
                expected.tm_hour * 3600 + expected.tm_min * 60 + expected.tm_sec);
      EXPECT_DOUBLE_EQ(again.fraction, 0.75);
    }
  }
}

int lookups = 0;
std::tm* CountedLookup(const std::time_t* seconds, std::tm* local) {
  ++lookups;
  return ::gmtime_r(seconds, local);
}

TEST(LocalTimeOfDayTest, TheZoneIsLookedUpOnceAMinute) {
  LocalTimeOfDay clock(CountedLookup);
  lookups = 0;
  for (std::time_t t = 1774746000; t < 1774746000 + 600; ++t) {
    const TimeOfDay got = clock.At(t, 0);
    ASSERT_EQ(got.seconds, static_cast<int>(t % 60));
  }
  EXPECT_EQ(lookups, 10);
}

}  // namespace
}  // namespace console::terminal
