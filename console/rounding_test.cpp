#include "console/rounding.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace console {
namespace {

// The maths library's answer, NaN equal to NaN.
void ExpectSame(double ours, double library, double x, const char* what) {
  if (std::isnan(library)) {
    EXPECT_TRUE(std::isnan(ours)) << what << "(" << x << ")";
  } else {
    EXPECT_EQ(ours, library) << what << "(" << std::hexfloat << x << ")";
  }
}

void ExpectAllAsTheLibrary(double x) {
  ExpectSame(RoundDown(x), std::floor(x), x, "RoundDown");
  ExpectSame(RoundUp(x), std::ceil(x), x, "RoundUp");
  ExpectSame(RoundToNearest(x), std::round(x), x, "RoundToNearest");
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  ExpectSame(RoundHalfToEven(x), std::nearbyint(x), x, "RoundHalfToEven");
}

TEST(RoundingTest, GivesTheMathsLibrarysWholeNumberAtItsEdges) {
  const double inf = std::numeric_limits<double>::infinity();
  const double below_half = std::nextafter(0.5, 0.0);  // 0.49999999999999994
  const std::vector<double> cases = {0.0,
                                     -0.0,
                                     0.3,
                                     -0.3,
                                     0.5,
                                     -0.5,
                                     below_half,
                                     -below_half,
                                     std::nextafter(0.5, 1.0),
                                     1.0,
                                     -1.0,
                                     1.5,
                                     -1.5,
                                     2.5,
                                     -2.5,
                                     3.5,
                                     -3.5,
                                     1e15 + 0.5,
                                     -1e15 - 0.5,
                                     4503599627370495.5,
                                     -4503599627370495.5,  // the last halves below 2^52
                                     kAllWholeFrom,
                                     -kAllWholeFrom,
                                     9007199254740993.0,
                                     1e300,
                                     -1e300,
                                     std::numeric_limits<double>::denorm_min(),
                                     -std::numeric_limits<double>::denorm_min(),
                                     std::nextafter(1.0, 0.0),
                                     std::nextafter(-1.0, 0.0),
                                     inf,
                                     -inf,
                                     std::numeric_limits<double>::quiet_NaN()};
  for (const double x : cases) ExpectAllAsTheLibrary(x);
}

TEST(RoundingTest, GivesTheMathsLibrarysWholeNumberAcrossMagnitudes) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> exponent(-20, 54);
  std::uniform_real_distribution<double> mantissa(-1, 1);
  for (int i = 0; i < 200000; ++i) {
    const double x = mantissa(random) * std::exp2(exponent(random));
    ExpectAllAsTheLibrary(x);
    // Halves, where the two kinds of rounding differ.
    ExpectAllAsTheLibrary(std::floor(x) + 0.5);
  }
}

TEST(RoundingTest, LeavesWhatWholeMultiplesDoNotTakeAway) {
  struct Case {
    double x, y, left;
  };
  for (const Case c : {Case{0, 48000, 0}, Case{48000, 48000, 0}, Case{48440, 48000, 440},
                       Case{47999.5, 48000, 47999.5}, Case{1e6 + 0.25, 1000, 0.25},
                       Case{7.5, 2.5, 0}, Case{0.7, 0.1, std::fmod(0.7, 0.1)}}) {
    const double left = RemainderAfterWholeMultiples(c.x, c.y);
    EXPECT_DOUBLE_EQ(left, c.left) << c.x << " after multiples of " << c.y;
    EXPECT_GE(left, 0);
    EXPECT_LT(left, c.y);
  }
  // Within one multiple, as a square wave's phase always is, the remainder is exact.
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> phase(48000, 96000);
  for (int i = 0; i < 100000; ++i) {
    const double x = phase(random);
    EXPECT_EQ(RemainderAfterWholeMultiples(x, 48000), std::fmod(x, 48000)) << x;
  }
}

}  // namespace
}  // namespace console
