#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/colors.h"

namespace console {

// One character cell: a code page 437 byte and the colours it was written in.
struct Cell {
  std::uint8_t ch = ' ';
  ColorPair color{};
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The 80 x 25 text screen and its cursor, with the writing rules every program relies on.
// Rows and columns count from 1. The programs write rows 1 to 24; the screen never scrolls, and
// characters that would land below row 24 are dropped.
class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  static constexpr int kLastWritableRow = 24;
  static constexpr std::uint32_t kAllRows = (std::uint32_t{1} << kRows) - 1;

  Screen();

  void Clear();
  void Locate(std::optional<int> row, std::optional<int> col, std::optional<bool> visible = {});
  void SetColor(ColorPair color) { color_ = color; }
  ColorPair color() const { return color_; }

  // Writes one text item at the cursor: it moves to the next row first when it does not fit in
  // what is left of the current row (unless the cursor is in column 1).
  void WriteText(std::string_view text);
  // Writes one number item: its number text followed by one blank.
  void WriteNumber(long value);
  void LineBreak();

  const Cell& At(int row, int col) const { return cells_[row - 1][col - 1]; }
  // The characters of `length` cells from (row, col), clipped at the row's end.
  std::string TextAt(int row, int col, int length) const;
  std::string RowText(int row) const { return TextAt(row, 1, kCols); }

  // Where the cursor is shown: a pending position past column 80 shows at column 80.
  int cursor_row() const { return row_; }
  int cursor_col() const { return col_ > kCols ? kCols : col_; }
  bool cursor_visible() const { return visible_; }

  // Grows by one with every write, so a back end can skip a present when nothing was written.
  std::uint64_t revision() const { return revision_; }

  // The same cells, cursor position and cursor visibility: what a student sees is the same.
  bool LooksLike(const Screen& other) const { return cells_ == other.cells_ && SameCursor(other); }
  // The revision at which a cell of the row was last written.
  std::uint64_t row_written_at(int row) const { return written_at_[row - 1]; }
  // The rows (bit 0 for row 1) with a cell written after `revision`. Kept until the next write:
  // a present asks for the same rows three times (to compare, to draw, to keep what it drew).
  std::uint32_t RowsWrittenAfter(std::uint64_t revision) const;
  // LooksLike, where only the rows written after `revision` can differ: a waiting program
  // mostly writes one row, and comparing the rest costs more than all else it does.
  bool LooksLikeSince(const Screen& other, std::uint64_t revision) const;
  // Takes `other`'s cells and cursor, where this holds its cells already but for the rows
  // written after `revision`.
  void TakeRowsWrittenSince(const Screen& other, std::uint64_t revision);

 private:
  void PutChar(std::uint8_t ch);
  bool SameCursor(const Screen& other) const {
    return row_ == other.row_ && cursor_col() == other.cursor_col() && visible_ == other.visible_;
  }

  int row_ = 1;
  int col_ = 1;  // kCols + 1 while the cursor waits at the end of a full row
  bool visible_ = true;
  ColorPair color_{};
  std::uint64_t revision_ = 0;
  std::array<std::uint64_t, kRows> written_at_{};
  // Every row written after revision `mark_` is among `rows_since_mark_` (with perhaps a few
  // written before it), so that the rows written since an update are found among the one or
  // two a waiting program wrote, not by looking at all 25.
  mutable std::uint64_t mark_ = 0;
  mutable std::uint32_t rows_since_mark_ = kAllRows;
  // After the rest, so that a change to the top rows and the revisions it touches share a page.
  std::array<std::array<Cell, kCols>, kRows> cells_{};
};

}  // namespace console
