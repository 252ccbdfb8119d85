#pragma once

#include <optional>
#include <string>

namespace engine {

// How long a student may take over a Testing-Mode run: the test's own time, that time scaled
// by a factor (a student granted extended time), or no limit at all.
struct TestTime {
  enum class Kind { kStandard, kScaled, kUntimed };

  Kind kind = Kind::kStandard;
  // kScaled: the factor in hundredths, from kLeastHundredths to kMostHundredths. Kept whole so
  // that scaling is exact: 1.1 times 45 seconds is 49.5, rounded up to 50, never 49.
  int hundredths = 100;

  static constexpr int kLeastHundredths = 100;
  static constexpr int kMostHundredths = 400;

  static TestTime Standard() { return {}; }
  static TestTime Scaled(int hundredths) { return {Kind::kScaled, hundredths}; }
  static TestTime Untimed() { return {Kind::kUntimed, 100}; }

  bool operator==(const TestTime&) const = default;
};

// "standard", "untimed", or the factor after an "x" with no trailing zeros: "x1.5", "x2",
// "x1.33".
std::string TestTimeText(const TestTime& time);

// Seconds scaled by the time's factor to the nearest whole second, a half second up; the
// seconds as they are for the standard time and for untimed.
int ScaledSeconds(int seconds, const TestTime& time);

}  // namespace engine
