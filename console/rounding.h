#pragma once

// Rounding of a double to a whole number, done here rather than by the maths library: these are
// all the programs took from it, and a library loaded at every hand-over costs each start about
// a tenth of a millisecond. Each gives what the library's function of the same job gives for
// every double (a zero's sign aside): at or beyond 2^52 every double is whole already, and
// infinities and NaN come back as they are.

namespace console {

inline constexpr double kAllWholeFrom = 4503599627370496.0;  // 2^52

// floor
constexpr double RoundDown(double x) {
  if (!(x > -kAllWholeFrom && x < kAllWholeFrom)) return x;
  const double toward_zero = static_cast<double>(static_cast<long long>(x));
  return toward_zero > x ? toward_zero - 1 : toward_zero;
}

// ceil
constexpr double RoundUp(double x) {
  if (!(x > -kAllWholeFrom && x < kAllWholeFrom)) return x;
  const double toward_zero = static_cast<double>(static_cast<long long>(x));
  return toward_zero < x ? toward_zero + 1 : toward_zero;
}

// round: halves away from zero. Worked out on the magnitude, whose fraction x - RoundDown(x) is
// exact (a negative's would round), where x + 0.5 would round 0.49999999999999994 up.
constexpr double RoundToNearest(double x) {
  if (x < 0) return -RoundToNearest(-x);
  const double down = RoundDown(x);
  const double fraction = x - down;
  return fraction < 0.5 ? down : down + 1;
}

// Halves to the even neighbour.
constexpr double RoundHalfToEven(double x) {
  if (x < 0) return -RoundHalfToEven(-x);
  const double down = RoundDown(x);
  const double fraction = x - down;
  if (fraction != 0.5) return fraction < 0.5 ? down : down + 1;
  return RoundDown(down / 2) * 2 == down ? down : down + 1;
}

// What is left of x >= 0 after whole multiples of y > 0 are taken away, in [0, y).
constexpr double RemainderAfterWholeMultiples(double x, double y) {
  double left = x - y * RoundDown(x / y);
  if (left < 0) left += y;
  if (left >= y) left -= y;
  return left;
}

}  // namespace console
