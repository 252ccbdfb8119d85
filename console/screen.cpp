#include "console/screen.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "console/number_text.h"
#include "console/wake_up_path.h"

namespace console {

Screen::Screen() {
  Clear();
}

void Screen::Clear() {
  // One row cell by cell and the others copied from it: cells of three bytes are not filled
  // with wide stores, rows are copied with them.
  cells_[0].fill(Cell{' ', color_});
  for (int row = 1; row < kRows; ++row) cells_[row] = cells_[0];
  row_ = 1;
  col_ = 1;
  ++revision_;
  written_at_.fill(revision_);
  rows_since_mark_ = kAllRows;
}

COURSE_WAKE_UP_PATH void Screen::Locate(std::optional<int> row, std::optional<int> col,
                                        std::optional<bool> visible) {
  if (row) row_ = std::clamp(*row, 1, kRows);
  if (col) col_ = std::clamp(*col, 1, kCols);
  if (visible) visible_ = *visible;
  ++revision_;
}

COURSE_WAKE_UP_PATH void Screen::WriteText(std::string_view text) {
  const int left = kCols + 1 - col_;
  if (col_ != 1 && static_cast<int>(text.size()) > left) LineBreak();
  // Text that fits on its row goes in at once (a waiting program writes a row at every tick).
  const auto length = static_cast<int>(text.size());
  if (length > 0 && row_ <= kLastWritableRow && col_ + length - 1 <= kCols) {
    Cell* cell = &cells_[row_ - 1][col_ - 1];
    const ColorPair color = color_;  // held apart, as the cells' bytes might be it
    for (const char c : text) *cell++ = Cell{static_cast<std::uint8_t>(c), color};
    col_ += length;
    revision_ += static_cast<std::uint64_t>(length);
    written_at_[row_ - 1] = revision_;
    rows_since_mark_ |= std::uint32_t{1} << (row_ - 1);
    return;
  }
  for (const char c : text) PutChar(static_cast<std::uint8_t>(c));
}

void Screen::WriteNumber(long value) {
  WriteText(NumberText(value) + " ");
}

void Screen::LineBreak() {
  // Below the last row the cursor stays where it is: the screen never scrolls.
  if (row_ < kRows) ++row_;
  col_ = 1;
  ++revision_;
}

void Screen::PutChar(std::uint8_t ch) {
  if (col_ > kCols) {
    if (row_ >= kLastWritableRow) return;  // would scroll: dropped
    ++row_;
    col_ = 1;
  }
  if (row_ > kLastWritableRow) return;
  cells_[row_ - 1][col_ - 1] = Cell{ch, color_};
  ++col_;
  written_at_[row_ - 1] = ++revision_;
  rows_since_mark_ |= std::uint32_t{1} << (row_ - 1);
}

// Rows compared as bytes, which is what a cell is.
static_assert(std::has_unique_object_representations_v<Cell>);

static_assert(Screen::kRows <= 32);

COURSE_WAKE_UP_PATH std::uint32_t Screen::RowsWrittenAfter(std::uint64_t revision) const {
  std::uint32_t rows = 0;
  for (std::uint32_t candidates = revision >= mark_ ? rows_since_mark_ : kAllRows; candidates != 0;
       candidates &= candidates - 1) {
    const int r = std::countr_zero(candidates);
    if (written_at_[r] > revision) rows |= std::uint32_t{1} << r;
  }
  mark_ = revision;
  rows_since_mark_ = rows;
  return rows;
}

COURSE_WAKE_UP_PATH bool Screen::LooksLikeSince(const Screen& other, std::uint64_t revision) const {
  if (!SameCursor(other)) return false;
  for (std::uint32_t rows = RowsWrittenAfter(revision); rows != 0; rows &= rows - 1) {
    const int r = std::countr_zero(rows);
    if (std::memcmp(cells_[r].data(), other.cells_[r].data(), sizeof cells_[r]) != 0) {
      return false;
    }
  }
  return true;
}

COURSE_WAKE_UP_PATH void Screen::TakeRowsWrittenSince(const Screen& other, std::uint64_t revision) {
  for (std::uint32_t rows = other.RowsWrittenAfter(revision); rows != 0; rows &= rows - 1) {
    const int r = std::countr_zero(rows);
    cells_[r] = other.cells_[r];
  }
  row_ = other.row_;
  col_ = other.col_;
  visible_ = other.visible_;
}

std::string Screen::TextAt(int row, int col, int length) const {
  std::string text;
  for (int c = col; c < col + length && c <= kCols; ++c) text += static_cast<char>(At(row, c).ch);
  return text;
}

}  // namespace console
