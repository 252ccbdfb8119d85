#pragma once

#include <array>

#include "console/screen.h"

namespace console::terminal {

// What the terminal is to show: the rows of the screen model that programs write (row 25 never
// is) and the cursor.
struct Picture {
  static constexpr int kRows = Screen::kLastWritableRow;
  static constexpr int kCols = Screen::kCols;

  std::array<std::array<Cell, kCols>, kRows> cells{};
  int cursor_row = 1;
  int cursor_col = 1;
  bool cursor_visible = true;

  void CopyFrom(const Screen& screen) {
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) cells[r][c] = screen.At(r + 1, c + 1);
    }
    cursor_row = screen.cursor_row() > kRows ? kRows : screen.cursor_row();
    cursor_col = screen.cursor_col();
    cursor_visible = screen.cursor_visible();
  }
};

}  // namespace console::terminal
