#include "console/screen.h"

#include <algorithm>
#include <cstdint>

#include "console/number_text.h"

namespace console {

Screen::Screen() {
  Clear();
}

void Screen::Clear() {
  for (auto& row : cells_) row.fill(Cell{' ', color_});
  row_ = 1;
  col_ = 1;
  ++revision_;
}

void Screen::Locate(std::optional<int> row, std::optional<int> col, std::optional<bool> visible) {
  if (row) row_ = std::clamp(*row, 1, kRows);
  if (col) col_ = std::clamp(*col, 1, kCols);
  if (visible) visible_ = *visible;
  ++revision_;
}

void Screen::WriteText(std::string_view text) {
  const int left = kCols + 1 - col_;
  if (col_ != 1 && static_cast<int>(text.size()) > left) LineBreak();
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
  ++revision_;
}

std::string Screen::TextAt(int row, int col, int length) const {
  std::string text;
  for (int c = col; c < col + length && c <= kCols; ++c) text += static_cast<char>(At(row, c).ch);
  return text;
}

}  // namespace console
