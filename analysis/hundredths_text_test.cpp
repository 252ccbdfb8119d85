#include "analysis/hundredths_text.h"

#include <gtest/gtest.h>

namespace analysis {
namespace {

TEST(HundredthsTextTest, WholeAndFractionalFiguresOfBothSigns) {
  const struct {
    Hundredths value;
    const char* text;
  } cases[] = {
      {0, "0"},      {67500, "675"}, {60750, "607.5"}, {-16875, "-168.75"}, {-200, "-2"},
      {-60, "-0.6"}, {5, "0.05"},    {2880, "28.8"},   {-13450, "-134.5"},  {-5, "-0.05"},
  };
  for (const auto& c : cases) EXPECT_EQ(HundredthsText(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace analysis
