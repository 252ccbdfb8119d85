#pragma once

#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>

#include "console/colors.h"
#include "console/terminal/color_mapping.h"
#include "console/terminal/picture.h"

struct screen;  // ncurses' SCREEN

namespace console::terminal {

// The terminal's output through ncursesw: terminfo decides what is sent, and ncurses sends only
// what changed. The picture sits at the top left of a larger terminal.
class CursesScreen {
 public:
  // Throws TerminalUnavailable when terminfo does not know the terminal.
  CursesScreen(FILE* stream, bool color_forbidden);
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  // Makes ncurses' settings of the terminal the ones to come back to after a suspend.
  void RememberProgramMode();

  void SetSize(int rows, int cols);
  // Whether the 80 x 24 picture fits the terminal.
  bool Fits() const;

  // Sends the cells and cursor that differ from what was shown last.
  void Show(const Picture& picture);
  // Sends everything again, as after a resize or a suspend, when the terminal's contents are
  // unknown.
  void Repaint(const Picture& picture);
  void ShowEnlargeNotice();

  // Back to the main screen with the cursor shown; the next Show or Repaint comes back.
  void Leave();
  // For good; nothing may be called afterwards.
  void End();

  void Bell();
  void Flush();

 private:
  struct Rendition {
    unsigned int attributes = 0;
    short pair = 0;
  };

  void PutCell(int row, int col, const Cell& cell);
  void PlaceCursor(const Picture& picture);
  Rendition RenditionOf(ColorPair color);
  short PairFor(int fg, int bg);

  FILE* stream_;
  ::screen* screen_ = nullptr;
  bool ended_ = false;
  ColorDepth depth_ = ColorDepth::kNone;
  std::array<wchar_t, 256> glyphs_{};
  std::array<std::optional<Rendition>, 32 * 16> renditions_{};
  std::map<std::pair<int, int>, short> pairs_;
  short next_pair_ = 1;
  Picture shown_;
  bool shown_valid_ = false;
  std::optional<bool> cursor_shown_;
};

}  // namespace console::terminal
