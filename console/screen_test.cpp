#include "console/screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace console {
namespace {

TEST(ScreenTest, TextStaysBehindTheLastCharacter) {
  Screen s;
  s.Locate(3, 10);
  s.WriteText("abc");
  EXPECT_EQ(s.TextAt(3, 10, 3), "abc");
  EXPECT_EQ(s.cursor_row(), 3);
  EXPECT_EQ(s.cursor_col(), 13);
}

TEST(ScreenTest, NumberItemFillsItsTextAndOneBlank) {
  Screen s;
  s.Locate(5, 1);
  s.WriteText("x");
  s.WriteNumber(45);
  EXPECT_EQ(s.cursor_col(), 6);
  s.WriteText("x");
  EXPECT_EQ(s.TextAt(5, 1, 6), "x 45 x");
}

TEST(ScreenTest, AnItemThatDoesNotFitMovesToTheNextRowFirst) {
  Screen s;
  s.Locate(1, 24);
  s.WriteText("title");
  s.Locate(1, 24);
  s.WriteText(std::string(80, '#'));
  EXPECT_EQ(s.TextAt(1, 24, 5), "title");
  EXPECT_EQ(s.RowText(2), std::string(80, '#'));
}

TEST(ScreenTest, FullRowLeavesTheCursorPendingAndOneLineBreakMovesOnce) {
  Screen s;
  s.Locate(23, 1);
  s.WriteText(std::string(80, '-'));
  s.LineBreak();
  s.WriteText(std::string(80, '='));
  EXPECT_EQ(s.RowText(23), std::string(80, '-'));
  EXPECT_EQ(s.RowText(24), std::string(80, '='));
  EXPECT_EQ(s.RowText(25), std::string(80, ' '));
}

TEST(ScreenTest, ItemLongerThanARowContinuesAtColumnOne) {
  Screen s;
  s.Locate(4, 1);
  s.WriteText(std::string(80, 'a') + "bc");
  EXPECT_EQ(s.TextAt(5, 1, 3), "bc ");
}

TEST(ScreenTest, NothingIsEverWrittenBelowRow24) {
  Screen s;
  s.Locate(24, 76);
  s.WriteNumber(100);
  EXPECT_EQ(s.TextAt(24, 76, 5), " 100 ");
  s.Locate(24, 1);
  s.WriteText(std::string(80, 'z'));
  s.WriteText("overflow");
  s.LineBreak();
  s.WriteText("more");
  EXPECT_EQ(s.RowText(24), std::string(80, 'z'));
  EXPECT_EQ(s.RowText(25), std::string(80, ' '));
}

TEST(ScreenTest, ClearFillsWithBlanksInTheCurrentColoursAndHomesTheCursor) {
  Screen s;
  s.SetColor({6, 0});
  s.Locate(9, 9);
  s.WriteText("x");
  s.Clear();
  EXPECT_EQ(s.At(9, 9), (Cell{' ', {6, 0}}));
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_col(), 1);
}

TEST(ScreenTest, EachCellKeepsTheColourItWasWrittenIn) {
  Screen s;
  s.SetColor({0, 11});
  s.WriteText("A");
  s.SetColor({11, 0});
  s.WriteText("B");
  EXPECT_EQ(s.At(1, 1), (Cell{'A', {0, 11}}));
  EXPECT_EQ(s.At(1, 2), (Cell{'B', {11, 0}}));
}

TEST(ScreenTest, LocateKeepsAnOmittedCoordinateAndSetsVisibility) {
  Screen s;
  s.Locate(7, 30);
  s.Locate({}, 5, false);
  EXPECT_EQ(s.cursor_row(), 7);
  EXPECT_EQ(s.cursor_col(), 5);
  EXPECT_FALSE(s.cursor_visible());
}

// A copy kept up to date through the rows written since it was last brought up to date, as the
// console keeps what the terminal shows: every written cell reaches it, whichever way it was
// written, and a row written over with what it held already still looks the same.
TEST(ScreenTest, RowsWrittenSinceARevisionCarryEveryChange) {
  Screen screen;
  Screen shown;
  shown.TakeRowsWrittenSince(screen, 0);
  EXPECT_TRUE(screen.LooksLike(shown));
  const auto bring_up_to_date = [&](std::uint64_t since) {
    EXPECT_FALSE(screen.LooksLikeSince(shown, since));
    shown.TakeRowsWrittenSince(screen, since);
    EXPECT_TRUE(screen.LooksLike(shown));
  };
  std::uint64_t since = screen.revision();
  screen.Locate(2, 71);
  screen.WriteText("12:00:01");
  EXPECT_GT(screen.row_written_at(2), since);
  EXPECT_LE(screen.row_written_at(3), since);
  EXPECT_EQ(screen.RowsWrittenAfter(since), 0b10u);
  bring_up_to_date(since);
  // Asked again after another write, the rows are those written since, not the ones kept.
  screen.Locate(3, 1);
  screen.WriteText("x");
  EXPECT_EQ(screen.RowsWrittenAfter(since), 0b110u);
  bring_up_to_date(since);

  since = screen.revision();
  screen.Locate(5, 1);
  screen.WriteText(std::string(85, '-'));  // runs on into row 6
  EXPECT_GT(screen.row_written_at(6), since);
  bring_up_to_date(since);

  since = screen.revision();
  screen.Locate(24, 80);
  screen.WriteText("xy");  // the second character would scroll: dropped
  bring_up_to_date(since);

  since = screen.revision();
  screen.Locate(9, 1, false);  // only the cursor moves
  EXPECT_LE(screen.row_written_at(9), since);
  bring_up_to_date(since);

  since = screen.revision();
  screen.Locate(2, 71);
  screen.WriteText("12:00:01");
  screen.Locate(9, 1);
  EXPECT_GT(screen.row_written_at(2), since);
  EXPECT_TRUE(screen.LooksLikeSince(shown, since));

  since = screen.revision();
  screen.SetColor({7, 1});
  screen.Clear();
  for (int row = 1; row <= Screen::kRows; ++row) EXPECT_GT(screen.row_written_at(row), since);
  bring_up_to_date(since);

  // Asked for an earlier revision after a later one, every row written since the earlier one.
  const std::uint64_t first = screen.revision();
  screen.Locate(4, 1);
  screen.WriteText("a");
  const std::uint64_t second = screen.revision();
  screen.Locate(7, 1);
  screen.WriteText("b");
  EXPECT_EQ(screen.RowsWrittenAfter(second), 0b1000000u);
  EXPECT_EQ(screen.RowsWrittenAfter(first), 0b1001000u);
  EXPECT_EQ(screen.RowsWrittenAfter(second), 0b1000000u);
  EXPECT_EQ(screen.RowsWrittenAfter(screen.revision()), 0u);
  EXPECT_EQ(screen.RowsWrittenAfter(first), 0b1001000u);
}

}  // namespace
}  // namespace console
