#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <bitset>
#include <cstdint>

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
  // Rows that may differ from the picture last drawn: all of them, unless whoever keeps the
  // picture says otherwise. A renderer need not look again at the others.
  std::bitset<kRows> changed_rows = std::bitset<kRows>().set();

  // Where the rows not written after revision `unchanged_before` are here already.
  void CopyFrom(const Screen& screen, std::uint64_t unchanged_before = 0) {
    // Row by row in one go: this runs at every update of a waiting program.
    for (std::uint32_t rows = screen.RowsWrittenAfter(unchanged_before); rows != 0;
         rows &= rows - 1) {
      const int r = std::countr_zero(rows);
      if (r >= kRows) break;  // row 25, which programs never write
      std::copy_n(&screen.At(r + 1, 1), kCols, cells[r].begin());
      changed_rows.set(r);
    }
    cursor_row = screen.cursor_row() > kRows ? kRows : screen.cursor_row();
    cursor_col = screen.cursor_col();
    cursor_visible = screen.cursor_visible();
  }
};

}  // namespace console::terminal
