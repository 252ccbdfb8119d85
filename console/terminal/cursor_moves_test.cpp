#include "console/terminal/cursor_moves.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "console/terminal/terminal_device.h"
#include "console/terminal/terminfo_entry.h"
#include "console/terminal/terminfo_strings.h"
#include "console/terminal/testing/terminfo_entries.h"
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

// Choosing by the lengths the terminal's moves tell, without making them, takes the very move
// that making and comparing every one of them takes, on every entry of the system's database.
TEST(CursorMovesTest, ChoosesByLengthAsByTheMovesMade) {
  const std::set<std::string> names = TerminfoEntryNames();
  ASSERT_GT(names.size(), 4u) << "no terminfo database";
  const int places[] = {0, 1, 2, 8, 9, 10, 11, 23, 66, 74, 75, 79};
  int compared = 0;
  for (const std::string& name : names) {
    ::setenv("TERM", name.c_str(), 1);
    std::optional<TerminfoEntry> entry;
    try {
      entry.emplace(STDOUT_FILENO);
    } catch (const TerminalTypeUnusable&) {
      continue;
    }
    // At 9600 baud, so that the padding of the entries that have it counts as well.
    const TerminalCapabilities caps = TerminfoCapabilities(9600);
    entry.reset();
    TerminalCapabilities made = caps;
    made.cursor_to_length = nullptr;
    made.column_to_length = made.row_to_length = made.right_by_length = made.left_by_length =
        made.up_by_length = made.down_by_length = nullptr;
    if (!caps.cursor_to_length) continue;
    ++compared;
    for (const int a : places) {
      for (const int b : places) {
        for (const int other : {0, 5, 23}) {
          const CursorPosition along_row{other, a}, along_column{a % 24, other};
          const CursorPosition to_row{other, b}, to_column{b % 24, other};
          ASSERT_EQ(CheapestMove(caps, along_row, to_row), CheapestMove(made, along_row, to_row))
              << name;
          ASSERT_EQ(CheapestMove(caps, along_column, to_column),
                    CheapestMove(made, along_column, to_column))
              << name;
        }
      }
      ASSERT_EQ(CheapestMove(caps, std::nullopt, {a % 24, a}),
                CheapestMove(made, std::nullopt, {a % 24, a}))
          << name;
    }
  }
  EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace console::terminal
