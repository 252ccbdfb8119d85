#include "console/terminal/cursor_moves.h"

#include <gtest/gtest.h>

#include "console/terminal/testing/xterm_like_capabilities.h"
#include "tests/text/byte_text.h"

namespace console::terminal {
namespace {

using byte_text::Visible;

TEST(CursorMovesTest, TakesTheShortestMoveOnOffer) {
  struct MoveCase {
    const char* what;
    std::optional<CursorPosition> from;
    CursorPosition to;
    const char* expected;
  };
  const MoveCase cases[] = {
      {"already there", CursorPosition{1, 66}, {1, 66}, ""},
      {"from nowhere known", std::nullopt, {1, 74}, "\x1b[2;75H"},
      {"right along the row", CursorPosition{1, 66}, {1, 74}, "\x1b[8C"},
      {"back to the row's start", CursorPosition{1, 75}, {1, 0}, "\x1b[1G"},
      {"one left", CursorPosition{1, 75}, {1, 74}, "\b"},
      {"three left", CursorPosition{1, 75}, {1, 72}, "\b\b\b"},
      {"nine left", CursorPosition{1, 75}, {1, 66}, "\x1b[9D"},
      {"down the column", CursorPosition{1, 10}, {20, 10}, "\x1b[21d"},
      {"up the column", CursorPosition{20, 10}, {19, 10}, "\x1b[1A"},
      {"elsewhere", CursorPosition{1, 66}, {22, 9}, "\x1b[23;10H"},
  };
  const TerminalCapabilities caps = XtermLikeCapabilities();
  for (const MoveCase& c : cases) {
    EXPECT_EQ(Visible(CheapestMove(caps, c.from, c.to)), Visible(c.expected)) << c.what;
  }
}

TEST(CursorMovesTest, DoesWithoutWhatTheTerminalLacks) {
  TerminalCapabilities caps = XtermLikeCapabilities();
  caps.column_to = nullptr;
  caps.right_by = nullptr;
  caps.back_one.clear();
  EXPECT_EQ(Visible(CheapestMove(caps, CursorPosition{1, 66}, {1, 74})), "ESC[2;75H");
  EXPECT_EQ(Visible(CheapestMove(caps, CursorPosition{1, 75}, {1, 74})), "ESC[1D");
  caps.cursor_to = nullptr;
  EXPECT_EQ(CheapestMove(caps, std::nullopt, {1, 74}), "");
}

}  // namespace
}  // namespace console::terminal
