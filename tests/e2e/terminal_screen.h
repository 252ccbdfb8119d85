#pragma once

#include <vterm.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/colors.h"
#include "tests/e2e/classic_palette.h"

namespace e2e {

// One character cell as the terminal shows it.
struct ScreenCell {
  char32_t ch = U' ';
  TermColor fg, bg;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;

  std::string Utf8() const;
  // The colours a student sees, as the course numbers them: the text palette's foreground
  // (plus 16 when blinking) on its background, reverse video already applied.
  console::ColorPair Colors() const;
};

// Everything on the screen at one moment, to tell whether a key changed anything.
struct ScreenSnapshot {
  std::vector<ScreenCell> cells;
  int cursor_row = 1, cursor_col = 1;
  bool cursor_visible = true;
  friend bool operator==(const ScreenSnapshot&, const ScreenSnapshot&) = default;
};

// A terminal emulator (libvterm) that is fed what a program writes and keeps the screen it
// draws. Rows and columns count from 1, as the course counts them.
class TerminalScreen {
 public:
  TerminalScreen(int rows, int cols);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void Feed(std::string_view bytes);
  // Where the terminal's own output goes: encoded key presses and answers to queries.
  void set_reply_sink(std::function<void(std::string_view)> sink) { reply_sink_ = std::move(sink); }
  // A key press as this terminal encodes it in the modes the program has set (cursor keys in
  // the CSI or the SS3 form, say).
  void PressKey(VTermKey key, VTermModifier modifiers = VTERM_MOD_NONE);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  ScreenCell CellAt(int row, int col) const;
  // UTF-8 text of `length` cells from (row, col), clipped at the row's end.
  std::string TextAt(int row, int col, int length) const;
  std::string RowText(int row) const { return TextAt(row, 1, cols_); }
  // The first place (row, column) where the text stands, looking row by row.
  std::optional<std::pair<int, int>> Find(std::string_view text) const;

  int cursor_row() const;
  int cursor_col() const;
  bool cursor_visible() const { return cursor_visible_; }
  bool alternate_screen() const { return alternate_screen_; }
  int bells() const { return bells_; }

  ScreenSnapshot Snapshot() const;
  // The text of every row and the colour runs of the rows that have any, for failure messages.
  std::string Dump() const;

 private:
  static int OnSetTermProp(VTermProp prop, VTermValue* value, void* user);
  static int OnBell(void* user);
  static void OnOutput(const char* bytes, size_t length, void* user);

  int rows_;
  int cols_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  std::function<void(std::string_view)> reply_sink_;
  bool cursor_visible_ = true;
  bool alternate_screen_ = false;
  int bells_ = 0;
};

}  // namespace e2e
