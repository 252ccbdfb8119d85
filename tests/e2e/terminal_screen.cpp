#include "tests/e2e/terminal_screen.h"

#include <cstdint>
#include <iomanip>
#include <sstream>

#include "console/utf8.h"

namespace e2e {
namespace {

// The colours of a cell that nothing has coloured.
constexpr console::ColorPair kTerminalDefault{7, 0};

TermColor FromVterm(const VTermColor& c) {
  TermColor color;
  if ((c.type & VTERM_COLOR_DEFAULT_MASK) != 0) return color;
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    color.kind = TermColor::Kind::kIndexed;
    color.index = c.indexed.idx;
  } else {
    color.kind = TermColor::Kind::kRgb;
    color.red = c.rgb.red;
    color.green = c.rgb.green;
    color.blue = c.rgb.blue;
  }
  return color;
}

}  // namespace

std::string ScreenCell::Utf8() const {
  return console::Utf8(ch);
}

console::ColorPair ScreenCell::Colors() const {
  int front = ClassicColor(fg, true);
  int back = ClassicColor(bg, false);
  if (reverse) std::swap(front, back);
  return {static_cast<std::uint8_t>(front + (blink ? console::kBlink : 0)),
          static_cast<std::uint8_t>(back)};
}

TerminalScreen::TerminalScreen(int rows, int cols)
    : rows_(rows), cols_(cols), vt_(vterm_new(rows, cols)) {
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &TerminalScreen::OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  callbacks_.settermprop = &TerminalScreen::OnSetTermProp;
  callbacks_.bell = &TerminalScreen::OnBell;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

TerminalScreen::~TerminalScreen() {
  vterm_free(vt_);
}

void TerminalScreen::Feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

void TerminalScreen::PressKey(VTermKey key, VTermModifier modifiers) {
  vterm_keyboard_key(vt_, key, modifiers);
}

ScreenCell TerminalScreen::CellAt(int row, int col) const {
  VTermScreenCell raw;
  ScreenCell cell;
  if (vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &raw) == 0) return cell;
  cell.ch = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
  cell.fg = FromVterm(raw.fg);
  cell.bg = FromVterm(raw.bg);
  cell.bold = raw.attrs.bold != 0;
  cell.blink = raw.attrs.blink != 0;
  cell.reverse = raw.attrs.reverse != 0;
  return cell;
}

std::string TerminalScreen::TextAt(int row, int col, int length) const {
  std::string text;
  for (int c = col; c < col + length && c <= cols_; ++c) text += CellAt(row, c).Utf8();
  return text;
}

std::optional<std::pair<int, int>> TerminalScreen::Find(std::string_view text) const {
  for (int row = 1; row <= rows_; ++row) {
    // Cells hold one character each, so a byte position maps back to a column by counting.
    std::string line;
    std::vector<int> column_of_byte;
    for (int col = 1; col <= cols_; ++col) {
      const std::string cell = CellAt(row, col).Utf8();
      column_of_byte.insert(column_of_byte.end(), cell.size(), col);
      line += cell;
    }
    const size_t at = line.find(text);
    if (at != std::string::npos) return std::pair{row, column_of_byte[at]};
  }
  return std::nullopt;
}

int TerminalScreen::cursor_row() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int TerminalScreen::cursor_col() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

ScreenSnapshot TerminalScreen::Snapshot() const {
  ScreenSnapshot snapshot;
  snapshot.cells.reserve(static_cast<size_t>(rows_) * cols_);
  for (int row = 1; row <= rows_; ++row) {
    for (int col = 1; col <= cols_; ++col) snapshot.cells.push_back(CellAt(row, col));
  }
  snapshot.cursor_row = cursor_row();
  snapshot.cursor_col = cursor_col();
  snapshot.cursor_visible = cursor_visible_;
  return snapshot;
}

std::string TerminalScreen::Dump() const {
  std::ostringstream out;
  out << "screen " << cols_ << "x" << rows_ << ", cursor at row " << cursor_row() << " column "
      << cursor_col() << (cursor_visible_ ? " (shown)" : " (hidden)")
      << (alternate_screen_ ? ", alternate screen" : "") << "\n";
  for (int row = 1; row <= rows_; ++row) {
    out << std::setw(2) << row << "|" << RowText(row) << "|\n";
  }
  out << "colours (first-last fg/bg, as the text palette numbers them):\n";
  for (int row = 1; row <= rows_; ++row) {
    std::ostringstream runs;
    bool any = false;
    int start = 1;
    for (int col = 1; col <= cols_; ++col) {
      const console::ColorPair colors = CellAt(row, col).Colors();
      if (col < cols_ && CellAt(row, col + 1).Colors() == colors) continue;
      if (!(colors == kTerminalDefault)) any = true;
      runs << " " << start << "-" << col << " " << int{colors.fg} << "/" << int{colors.bg};
      start = col + 1;
    }
    if (any) out << "  row " << row << ":" << runs.str() << "\n";
  }
  return out.str();
}

int TerminalScreen::OnSetTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<TerminalScreen*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean != 0;
  if (prop == VTERM_PROP_ALTSCREEN) self->alternate_screen_ = value->boolean != 0;
  return 1;
}

int TerminalScreen::OnBell(void* user) {
  ++static_cast<TerminalScreen*>(user)->bells_;
  return 1;
}

void TerminalScreen::OnOutput(const char* bytes, size_t length, void* user) {
  auto* self = static_cast<TerminalScreen*>(user);
  if (self->reply_sink_) self->reply_sink_(std::string_view(bytes, length));
}

}  // namespace e2e
