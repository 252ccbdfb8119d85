#include "console/terminal/picture_renderer.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "console/terminal/notice_lines.h"
#include "console/terminal/rendition_change.h"

#ifdef __SSE2__
#include <emmintrin.h>

#include "console/wake_up_path.h"
#endif

namespace console::terminal {
namespace {

// Rows are compared as bytes, which is what a cell is.
static_assert(std::has_unique_object_representations_v<Cell>);

// Two blanks look the same when what shows of them, the background (or, reversed, the
// foreground), is the same.
bool BlanksLookAlike(const TerminalStyle& a, const TerminalStyle& b) {
  if (a.reverse != b.reverse) return false;
  return a.reverse ? a.fg == b.fg : a.bg == b.bg;
}

bool SameCells(const std::array<Cell, Picture::kCols>& a,
               const std::array<Cell, Picture::kCols>& b) {
  return std::memcmp(a.data(), b.data(), sizeof a) == 0;
}

int StyleIndex(ColorPair color) {
  return (color.fg & 31) * 16 + (color.bg & 15);
}

// The first cell from `from` on where the rows differ, or Picture::kCols: many bytes at a time,
// since mostly one cell of a row has changed.
int FirstDifferentCell(const std::array<Cell, Picture::kCols>& a,
                       const std::array<Cell, Picture::kCols>& b, int from) {
  const auto* x = reinterpret_cast<const unsigned char*>(a.data());
  const auto* y = reinterpret_cast<const unsigned char*>(b.data());
  constexpr std::size_t kEnd = sizeof a;
  std::size_t at = static_cast<std::size_t>(from) * sizeof(Cell);
#ifdef __SSE2__
  for (; at + 16 <= kEnd; at += 16) {
    const __m128i block_x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + at));
    const __m128i block_y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + at));
    const unsigned same =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block_x, block_y)));
    if (same != 0xFFFF) {
      at += static_cast<std::size_t>(std::countr_one(same));
      return static_cast<int>(at / sizeof(Cell));
    }
  }
#endif
  for (; at + 8 <= kEnd; at += 8) {
    std::uint64_t word_x, word_y;
    std::memcpy(&word_x, x + at, 8);
    std::memcpy(&word_y, y + at, 8);
    if (word_x != word_y) break;
  }
  while (at < kEnd && x[at] == y[at]) ++at;
  return at >= kEnd ? Picture::kCols : static_cast<int>(at / sizeof(Cell));
}

}  // namespace

PictureRenderer::PictureRenderer(TerminalCapabilities caps, GlyphTable glyphs, ColorDepth depth)
    : caps_(std::move(caps)), depth_(depth), glyphs_(std::move(glyphs)) {
  for (int byte = 0; byte < 256; ++byte) blank_bytes_[byte] = glyphs_[byte] == " ";
}

void PictureRenderer::SetTerminalSize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  settled_.reset();
}

COURSE_WAKE_UP_PATH void PictureRenderer::Draw(const Picture& picture, std::string& out) {
  if (!screen_known_) ClearScreen(picture, out);
  // A terminal that cannot hide its cursor shows it where the program has it.
  const bool cursor_shown = picture.cursor_visible || caps_.hide_cursor.empty();
  if (!cursor_shown && cursor_visible_ != false) {
    out += caps_.hide_cursor;
    cursor_visible_ = false;
  }
  // Only the rows that may not show as wanted are looked at.
  static_assert(Picture::kRows <= 32);
  for (auto rows = static_cast<std::uint32_t>((~settled_ | picture.changed_rows).to_ulong());
       rows != 0; rows &= rows - 1) {
    const int row = std::countr_zero(rows);
    settled_[row] = DrawRow(picture, row, out);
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
  // Whether a colour's blanks look like the erased screen's, found once for each colour met.
  enum : std::uint8_t { kNotYet, kAlike, kUnlike };
  std::array<std::uint8_t, 32 * 16> alike{};
  for (int row = 0; row < Picture::kRows; ++row) {
    const auto& cells = picture.cells[row];
    // What is known of a cell that is not is never looked at, so the row is taken whole.
    shown_.cells[row] = cells;
    // Most rows of a first screen are blank rows like the one before.
    if (row > 0 && SameCells(cells, picture.cells[row - 1])) {
      known_[row] = known_[row - 1];
      continue;
    }
    for (int col = 0; col < Picture::kCols; ++col) {
      const Cell& cell = cells[col];
      if (!IsBlank(cell)) continue;
      std::uint8_t& known = alike[StyleIndex(cell.color)];
      if (known == kNotYet) {
        known = BlanksLookAlike(StyleOf(cell.color), blank_look) ? kAlike : kUnlike;
      }
      if (known == kAlike) known_[row][col] = true;
    }
  }
}

COURSE_WAKE_UP_PATH bool PictureRenderer::DrawRow(const Picture& picture, int row,
                                                  std::string& out) {
  const auto& wanted = picture.cells[row];
  // Where every cell of the row is known, the cells that differ are found at once.
  const bool all_known = known_[row].all();
  // Every cell that differed is written, but for one that cannot be.
  bool settled = true;
  for (int col = 0; col < Picture::kCols; ++col) {
    if (all_known) {
      col = FirstDifferentCell(wanted, shown_.cells[row], col);
      if (col == Picture::kCols) break;
    } else if (Shows(row, col, wanted[col])) {
      continue;
    }
    if (EraseRestOfRow(picture, row, col, out)) break;
    if (!Writable(row, col)) {
      settled = false;
      continue;
    }
    if (IsLastCell(row, col) && LastCellScrolls() && !CanSwitchMarginsOff()) {
      PutLastCellFromTheLeft(picture, row, col, out);
      continue;
    }
    MoveTo({row, col}, out);
    SetStyle(StyleOf(wanted[col].color), out);
    Put(row, col, wanted[col], out);
  }
  return settled && known_[row].all();
}

COURSE_WAKE_UP_PATH bool PictureRenderer::EraseRestOfRow(const Picture& picture, int row, int col,
                                                         std::string& out) {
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

COURSE_WAKE_UP_PATH bool PictureRenderer::Writable(int row, int col) const {
  if (!IsLastCell(row, col) || !LastCellScrolls()) return true;
  // Else the margins go off for it, or it comes in from the left; or it stays as it is.
  return CanSwitchMarginsOff() || (col > 0 && CanInsert());
}

COURSE_WAKE_UP_PATH void PictureRenderer::Put(int row, int col, const Cell& cell,
                                              std::string& out) {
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

COURSE_WAKE_UP_PATH const std::string& PictureRenderer::KeptMove(
    const std::optional<CursorPosition>& from, CursorPosition to) {
  const std::uint32_t key =
      (from ? static_cast<std::uint32_t>(from->row * Picture::kCols + from->col + 1) : 0) << 16 |
      static_cast<std::uint32_t>(to.row * Picture::kCols + to.col);
  KeptMoveEntry& entry = kept_moves_[(key * 2654435761u) >> 26];
  if (!entry.known || entry.key != key) {
    entry.move = CheapestMove(caps_, from, to);
    entry.key = key;
    entry.known = true;
  }
  return entry.move;
}

COURSE_WAKE_UP_PATH void PictureRenderer::MoveTo(CursorPosition to, std::string& out) {
  if (cursor_ == to) return;
  const std::string& kept = KeptMove(cursor_, to);
  // A few cells to the right are often reached soonest by writing them again as they are (each
  // glyph is a byte at least, so only where there are fewer cells than the move has bytes).
  if (!(cursor_ && style_ && cursor_->row == to.row && cursor_->col < to.col &&
        to.col - cursor_->col < static_cast<int>(kept.size()))) {
    out += kept;
    cursor_ = to;
    return;
  }
  std::string again;
  bool usable = true;
  for (int col = cursor_->col; col < to.col && usable; ++col) {
    const Cell& cell = shown_.cells[to.row][col];
    usable = known_[to.row][col] && StyleOf(cell.color) == *style_ &&
             again.size() + glyphs_[cell.ch].size() < kept.size();
    if (usable) again += glyphs_[cell.ch];
  }
  out += usable ? again : kept;
  cursor_ = to;
}

COURSE_WAKE_UP_PATH void PictureRenderer::SetStyle(const TerminalStyle& style, std::string& out) {
  if (style_ == style) return;  // most cells go out in the style of the one before
  out += RenditionChange(caps_, style_, style);
  style_ = style;
}

COURSE_WAKE_UP_PATH const TerminalStyle& PictureRenderer::StyleOf(ColorPair color) {
  std::optional<TerminalStyle>& known = styles_[StyleIndex(color)];
  if (!known) known = MapColor(color, depth_);
  return *known;
}

TerminalStyle PictureRenderer::MostCommonBlankStyle(const Picture& picture) {
  // Whether a colour's blanks show reversed, found once for each colour met.
  enum : std::uint8_t { kNotYet, kReversed, kPlain };
  std::array<std::uint8_t, 32 * 16> looks{};
  const auto counted = [&](const Cell& cell) {
    if (!IsBlank(cell)) return -1;
    const int index = StyleIndex(cell.color);
    if (looks[index] == kNotYet) looks[index] = StyleOf(cell.color).reverse ? kReversed : kPlain;
    return looks[index] == kReversed ? -1 : index;
  };
  // The blanks of each colour, a row like the one before counted as it was.
  std::array<int, 32 * 16> counts{};
  std::array<std::uint16_t, Picture::kCols> row_indexes{};
  int row_blanks = 0;
  for (int row = 0; row < Picture::kRows; ++row) {
    const auto& cells = picture.cells[row];
    if (row == 0 || !SameCells(cells, picture.cells[row - 1])) {
      row_blanks = 0;
      for (const Cell& cell : cells) {
        if (const int index = counted(cell); index >= 0) {
          row_indexes[row_blanks++] = static_cast<std::uint16_t>(index);
        }
      }
    }
    for (int i = 0; i < row_blanks; ++i) ++counts[row_indexes[i]];
  }
  const auto commonest = std::max_element(counts.begin(), counts.end());
  const int most = *commonest;
  if (most == 0) return TerminalStyle{};
  // Of colours as common, the one that got there first, cell by cell.
  if (std::count(counts.begin(), counts.end(), most) > 1) {
    std::array<int, 32 * 16> so_far{};
    for (const auto& cells : picture.cells) {
      for (const Cell& cell : cells) {
        const int index = counted(cell);
        if (index >= 0 && ++so_far[index] == most) return *styles_[index];
      }
    }
  }
  return *styles_[commonest - counts.begin()];
}

}  // namespace console::terminal
