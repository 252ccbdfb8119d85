#include "console/number_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace console {
namespace {

TEST(NumberTextTest, LeadingBlankOrMinusThenDigits) {
  const struct {
    long value;
    const char* text;
  } cases[] = {{0, " 0"},  {5, " 5"},  {45, " 45"},  {100, " 100"},
               {-1, "-1"}, {-2, "-2"}, {-30, "-30"}, {LONG_MIN, "-9223372036854775808"}};
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(TextToNumberTest, ReadsTheNumberAtTheStart) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"   12", 12}, {"", 0},        {"abc", 0}, {"2", 2}, {"10 screens", 10},
               {"-3x", -3},   {"1.5.2", 1.5}, {" +7", 7}, {"-", 0}, {"21\r", 21}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.value) << "'" << c.text << "'";
}

}  // namespace
}  // namespace console
