#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/terminal/color_mapping.h"
#include "console/terminal/cp437_glyphs.h"
#include "console/terminal/cursor_moves.h"
#include "console/terminal/picture.h"
#include "console/terminal/terminal_capabilities.h"

namespace console::terminal {

// Works out what to send a terminal so that it shows a picture, knowing what it was sent
// before: only the cells that changed, each reached by the shortest move, with the rendition
// changed only where it differs from the one the terminal has. The rendition is left as it is
// after an update, so the next one starts from it. The picture sits at the top left.
class PictureRenderer {
 public:
  PictureRenderer(TerminalCapabilities caps, GlyphTable glyphs, ColorDepth depth);

  // The terminal's size, which decides where its last cell is.
  void SetTerminalSize(int rows, int cols);

  // Appends what brings the terminal from what it was sent last to `picture`.
  void Draw(const Picture& picture, std::string& out);
  // Appends a message on a blank screen in the terminal's own colours, wrapped at its width.
  // The next Draw sends everything.
  void DrawNotice(std::string_view text, std::string& out);
  // Appends the move to the bottom left, where a shell carries on. The next Draw sends
  // everything.
  void Release(std::string& out);
  // The terminal's contents, rendition and cursor are no longer known (after a resize or a
  // suspend): the next Draw clears the screen and sends everything.
  void Forget();

 private:
  void ClearScreen(const Picture& picture, std::string& out);
  // Returns whether the terminal now shows the row whole as wanted.
  bool DrawRow(const Picture& picture, int row, std::string& out);
  // Clears from the cell to the end of the row when the rest of the row is to be blank and
  // that costs less than writing it; returns whether it did.
  bool EraseRestOfRow(const Picture& picture, int row, int col, std::string& out);
  void Put(int row, int col, const Cell& cell, std::string& out);
  // The terminal's last cell, on a terminal that would scroll when it is written: written into
  // the cell before it and moved on by a blank inserted there, which the cell before then fills.
  void PutLastCellFromTheLeft(const Picture& picture, int row, int col, std::string& out);
  void MoveTo(CursorPosition to, std::string& out);
  // The cheapest move between two places, kept once worked out: a waiting program makes the
  // same few moves again and again.
  const std::string& KeptMove(const std::optional<CursorPosition>& from, CursorPosition to);
  void SetStyle(const TerminalStyle& style, std::string& out);

  const TerminalStyle& StyleOf(ColorPair color);
  TerminalStyle MostCommonBlankStyle(const Picture& picture);
  bool IsBlank(const Cell& cell) const { return blank_bytes_[cell.ch]; }
  bool Shows(int row, int col, const Cell& cell) const {
    return known_[row][col] && shown_.cells[row][col] == cell;
  }
  bool IsLastCell(int row, int col) const { return row == rows_ - 1 && col == cols_ - 1; }
  // Whether writing the terminal's last cell would scroll the screen.
  bool LastCellScrolls() const { return caps_.auto_margins && !caps_.eats_newline_glitch; }
  bool Writable(int row, int col) const;
  bool CanInsert() const {
    return !caps_.insert_blank.empty() ||
           (!caps_.enter_insert.empty() && !caps_.exit_insert.empty());
  }
  bool CanSwitchMarginsOff() const {
    return !caps_.auto_margins_off.empty() && !caps_.auto_margins_on.empty();
  }

  // What an update of a waiting program looks at comes first, side by side, the large tables
  // last: a second of the clock then touches two or three pages of the renderer, not seven.
  TerminalCapabilities caps_;
  ColorDepth depth_;
  struct KeptMoveEntry {
    bool known = false;
    std::uint32_t key = 0;
    std::string move;
  };
  std::array<KeptMoveEntry, 64> kept_moves_{};
  int rows_ = Picture::kRows;
  int cols_ = Picture::kCols;
  // Rows the terminal shows whole as they were last wanted: unless the picture's row changes,
  // there is nothing to look at.
  std::bitset<Picture::kRows> settled_;
  bool screen_known_ = false;
  std::optional<TerminalStyle> style_;
  std::optional<CursorPosition> cursor_;
  std::optional<bool> cursor_visible_;
  std::array<std::bitset<Picture::kCols>, Picture::kRows> known_{};
  GlyphTable glyphs_;
  std::bitset<256> blank_bytes_;  // the bytes whose glyph is a blank
  // What the terminal has now, as far as it is known.
  Picture shown_;
  std::array<std::optional<TerminalStyle>, 32 * 16> styles_{};
};

}  // namespace console::terminal
