/*
 * Writes a granted time as text and applies its factor to seconds, both in whole-number
 * arithmetic.
 */
#include "engine/test_time.h"

#include "console/wake_up_path.h"

namespace engine {

std::string TestTimeText(const TestTime& time) {
  switch (time.kind) {
    case TestTime::Kind::kStandard:
      return "standard";
    case TestTime::Kind::kUntimed:
      return "untimed";
    case TestTime::Kind::kScaled:
      break;
  }
  std::string text = "x" + std::to_string(time.hundredths / 100);
  int fraction = time.hundredths % 100;
  if (fraction != 0) {
    text += '.';
    // The tens digit is written even when it is 0, so 105 gives "x1.05"; a zero in last place is
    // dropped, so 150 gives "x1.5".
    text += static_cast<char>('0' + fraction / 10);
    if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
  }
  return text;
}

COURSE_WAKE_UP_PATH int ScaledSeconds(int seconds, const TestTime& time) {
  if (time.kind != TestTime::Kind::kScaled) return seconds;
  // Whole numbers only: seconds times hundredths, plus a half, in hundredths.
  const long long scaled = (static_cast<long long>(seconds) * time.hundredths + 50) / 100;
  // For 25 seconds at 133 hundredths: (3325 + 50) / 100 = 33. The product is formed in long long,
  // so it cannot overflow an int.
  return static_cast<int>(scaled);
}

}  // namespace engine
