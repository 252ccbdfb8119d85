#pragma once

#include <algorithm>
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
    // Row by row in one go: this runs at every update of a waiting program.
    for (int r = 0; r < kRows; ++r) std::copy_n(&screen.At(r + 1, 1), kCols, cells[r].begin());
    cursor_row = screen.cursor_row() > kRows ? kRows : screen.cursor_row();
    cursor_col = screen.cursor_col();
    cursor_visible = screen.cursor_visible();
  }
};

}  // namespace console::terminal
