#include "console/terminal/picture_renderer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "console/terminal/notice_lines.h"
#include "console/terminal/rendition_change.h"

namespace console::terminal {
namespace {

// A whole row at once: mostly only the clock's row has changed.
static_assert(std::has_unique_object_representations_v<Cell>);
bool SameCells(const std::array<Cell, Picture::kCols>& a,
               const std::array<Cell, Picture::kCols>& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

// Two blanks look the same when what shows of them, the background (or, reversed, the
// foreground), is the same.
bool BlanksLookAlike(const TerminalStyle& a, const TerminalStyle& b) {
  if (a.reverse != b.reverse) return false;
  return a.reverse ? a.fg == b.fg : a.bg == b.bg;
}

int StyleIndex(ColorPair color) {
  return (color.fg & 31) * 16 + (color.bg & 15);
}

}  // namespace

PictureRenderer::PictureRenderer(TerminalCapabilities caps, GlyphTable glyphs, ColorDepth depth)
    : caps_(std::move(caps)), glyphs_(std::move(glyphs)), depth_(depth) {}

void PictureRenderer::SetTerminalSize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  settled_.reset();
}

void PictureRenderer::Draw(const Picture& picture, std::string& out) {
  if (!screen_known_) ClearScreen(picture, out);
  // A terminal that cannot hide its cursor shows it where the program has it.
  const bool cursor_shown = picture.cursor_visible || caps_.hide_cursor.empty();
  if (!cursor_shown && cursor_visible_ != false) {
    out += caps_.hide_cursor;
    cursor_visible_ = false;
  }
  for (int row = 0; row < Picture::kRows; ++row) {
    if (settled_[row] && !picture.changed_rows[row]) continue;
    DrawRow(picture, row, out);
    settled_[row] = known_[row].all() && SameCells(picture.cells[row], shown_.cells[row]);
  }
  if (cursor_shown) {
    MoveTo({std::clamp(picture.cursor_row, 1, Picture::kRows) - 1,
            std::clamp(picture.cursor_col, 1, Picture::kCols) - 1},
           out);
    if (cursor_visible_ != true) {
      out += caps_.show_cursor;
      cursor_visible_ = true;
    }
  }
}

void PictureRenderer::DrawNotice(std::string_view text, std::string& out) {
  SetStyle(TerminalStyle{}, out);
  out += caps_.blank_screen;
  const std::size_t width = static_cast<std::size_t>(std::max(cols_, 1));
  int row = 0;
  for (std::string_view piece : NoticeLines(text, width)) {
    if (row >= rows_) break;
    if (row == rows_ - 1 && piece.size() == width && LastCellScrolls()) piece.remove_suffix(1);
    out += CheapestMove(caps_, std::nullopt, {row, 0});
    out += piece;
    ++row;
  }
  screen_known_ = false;
  cursor_.reset();
}

void PictureRenderer::Release(std::string& out) {
  out += CheapestMove(caps_, std::nullopt, {rows_ - 1, 0});
  Forget();
}

void PictureRenderer::Forget() {
  screen_known_ = false;
  style_.reset();
  cursor_.reset();
  cursor_visible_.reset();
}

void PictureRenderer::ClearScreen(const Picture& picture, std::string& out) {
  for (auto& row : known_) row.reset();
  settled_.reset();
  screen_known_ = true;
  if (caps_.blank_screen.empty()) {
    cursor_.reset();  // every cell is written over instead
    return;
  }
  // Erasing fills with the current background where the terminal can; else with its own
  // colours, which only a picture without colours shares. Those are set outright all the
  // same, for a terminal that erases in the current ones without saying so.
  const TerminalStyle blank_look =
      caps_.background_color_erase ? MostCommonBlankStyle(picture) : TerminalStyle{};
  SetStyle(blank_look, out);
  out += caps_.blank_screen;
  cursor_ = CursorPosition{0, 0};
  for (int row = 0; row < Picture::kRows; ++row) {
    for (int col = 0; col < Picture::kCols; ++col) {
      const Cell& cell = picture.cells[row][col];
      if (IsBlank(cell) && BlanksLookAlike(StyleOf(cell.color), blank_look)) {
        shown_.cells[row][col] = cell;
        known_[row].set(col);
      }
    }
  }
}

void PictureRenderer::DrawRow(const Picture& picture, int row, std::string& out) {
  const auto& wanted = picture.cells[row];
  if (known_[row].all() && SameCells(wanted, shown_.cells[row])) return;
  for (int col = 0; col < Picture::kCols; ++col) {
    if (Shows(row, col, wanted[col])) continue;
    if (EraseRestOfRow(picture, row, col, out)) return;
    if (!Writable(row, col)) continue;
    if (IsLastCell(row, col) && LastCellScrolls() && !CanSwitchMarginsOff()) {
      PutLastCellFromTheLeft(picture, row, col, out);
      continue;
    }
    MoveTo({row, col}, out);
    SetStyle(StyleOf(wanted[col].color), out);
    Put(row, col, wanted[col], out);
  }
}

bool PictureRenderer::EraseRestOfRow(const Picture& picture, int row, int col, std::string& out) {
  if (caps_.clear_to_line_end.empty()) return false;
  const auto& wanted = picture.cells[row];
  const TerminalStyle tail = StyleOf(wanted[col].color);
  // Erasing in reverse video is not the same on every terminal.
  if (tail.reverse) return false;
  // Without erasing in the current colour, only blanks in the terminal's own colours will do.
  if (!caps_.background_color_erase && !BlanksLookAlike(tail, TerminalStyle{})) return false;
  std::size_t changed = 0;
  for (int c = col; c < Picture::kCols; ++c) {
    if (!IsBlank(wanted[c]) || !BlanksLookAlike(StyleOf(wanted[c].color), tail)) return false;
    if (!Shows(row, c, wanted[c])) ++changed;
  }
  if (changed <= caps_.clear_to_line_end.size()) return false;
  MoveTo({row, col}, out);
  SetStyle(tail, out);
  out += caps_.clear_to_line_end;
  for (int c = col; c < Picture::kCols; ++c) {
    shown_.cells[row][c] = wanted[c];
    known_[row].set(c);
  }
  return true;
}

bool PictureRenderer::Writable(int row, int col) const {
  if (!IsLastCell(row, col) || !LastCellScrolls()) return true;
  // Else the margins go off for it, or it comes in from the left; or it stays as it is.
  return CanSwitchMarginsOff() || (col > 0 && CanInsert());
}

void PictureRenderer::Put(int row, int col, const Cell& cell, std::string& out) {
  const bool margins_off = IsLastCell(row, col) && LastCellScrolls();
  if (margins_off) out += caps_.auto_margins_off;
  out += glyphs_[cell.ch];
  if (margins_off) out += caps_.auto_margins_on;
  shown_.cells[row][col] = cell;
  known_[row].set(col);
  // At the right margin the terminal may have moved on to the next row, or be waiting to.
  if (col + 1 < cols_) {
    cursor_ = CursorPosition{row, col + 1};
  } else {
    cursor_.reset();
  }
}

void PictureRenderer::PutLastCellFromTheLeft(const Picture& picture, int row, int col,
                                             std::string& out) {
  const Cell& last = picture.cells[row][col];
  const Cell& before = picture.cells[row][col - 1];
  MoveTo({row, col - 1}, out);
  SetStyle(StyleOf(last.color), out);
  out += glyphs_[last.ch];
  cursor_ = CursorPosition{row, col};  // on the last cell, which nothing has written yet
  MoveTo({row, col - 1}, out);
  SetStyle(StyleOf(before.color), out);
  if (!caps_.insert_blank.empty()) {
    out += caps_.insert_blank;
    out += glyphs_[before.ch];
  } else {
    out += caps_.enter_insert;
    out += glyphs_[before.ch];
    out += caps_.exit_insert;
  }
  shown_.cells[row][col - 1] = before;
  shown_.cells[row][col] = last;
  known_[row].set(col - 1);
  known_[row].set(col);
  cursor_ = CursorPosition{row, col};
}

void PictureRenderer::MoveTo(CursorPosition to, std::string& out) {
  if (cursor_ == to) return;
  std::string move = CheapestMove(caps_, cursor_, to);
  // A few cells to the right are often reached soonest by writing them again as they are.
  if (cursor_ && style_ && cursor_->row == to.row && cursor_->col < to.col) {
    std::string again;
    bool usable = true;
    for (int col = cursor_->col; col < to.col && usable; ++col) {
      const Cell& cell = shown_.cells[to.row][col];
      usable = known_[to.row][col] && StyleOf(cell.color) == *style_ &&
               again.size() + glyphs_[cell.ch].size() < move.size();
      if (usable) again += glyphs_[cell.ch];
    }
    if (usable) move = std::move(again);
  }
  out += move;
  cursor_ = to;
}

void PictureRenderer::SetStyle(const TerminalStyle& style, std::string& out) {
  out += RenditionChange(caps_, style_, style);
  style_ = style;
}

const TerminalStyle& PictureRenderer::StyleOf(ColorPair color) {
  std::optional<TerminalStyle>& known = styles_[StyleIndex(color)];
  if (!known) known = MapColor(color, depth_);
  return *known;
}

TerminalStyle PictureRenderer::MostCommonBlankStyle(const Picture& picture) {
  std::array<int, 32 * 16> counts{};
  int best = -1;
  for (const auto& row : picture.cells) {
    for (const Cell& cell : row) {
      if (!IsBlank(cell) || StyleOf(cell.color).reverse) continue;
      const int index = StyleIndex(cell.color);
      ++counts[index];
      if (best < 0 || counts[index] > counts[best]) best = index;
    }
  }
  if (best < 0) return TerminalStyle{};
  return *styles_[best];
}

}  // namespace console::terminal
