/*
 * Breaks one sentence at four widths, then tries runs of blanks and an empty text, comparing each
 * whole result as a single string.
 */
#include "console/terminal/notice_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace console::terminal {
namespace {

// The bar after each line makes a blank left at its end, or an empty line, show in the comparison.
std::string Joined(const std::vector<std::string_view>& lines) {
  std::string text;
  for (const std::string_view line : lines) text += std::string(line) + "|";
  return text;
}

TEST(NoticeLinesTest, LinesBreakAtBlanksAndOnlyAnOverlongWordIsCut) {
  const std::string notice = "Please make this window at least 80 columns wide and 24 lines high.";
  const struct {
    std::size_t width;
    const char* lines;
  } cases[] = {
      {80, "Please make this window at least 80 columns wide and 24 lines high.|"},
      {40, "Please make this window at least 80|columns wide and 24 lines high.|"},
      {20, "Please make this|window at least 80|columns wide and 24|lines high.|"},
      {6, "Please|make|this|window|at|least|80|column|s wide|and 24|lines|high.|"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string_view> lines = NoticeLines(notice, c.width);
    EXPECT_EQ(Joined(lines), c.lines) << c.width;
    for (const std::string_view line : lines) EXPECT_LE(line.size(), c.width) << c.width;
  }
  // The last blank within six characters gives "two " and its end is trimmed; "blanks" is longer
  // than 5, so it is cut after "blank".
  EXPECT_EQ(Joined(NoticeLines("  two  blanks  ", 5)), "two|blank|s|");
  EXPECT_EQ(Joined(NoticeLines("", 5)), "");
}

}  // namespace
}  // namespace console::terminal
