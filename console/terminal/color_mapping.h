#pragma once

#include "console/colors.h"

namespace console::terminal {

// What the terminal can show, from the richest to none at all.
enum class ColorDepth { kNone, k8, k16, k256 };

// True when the NO_COLOR environment value (null when unset) asks for no colour: set and not
// empty.
bool ColorForbidden(const char* no_color);

// The depth to draw with; `colors` is the terminal's colour count (0 when it has none).
ColorDepth ChooseColorDepth(int colors, bool color_forbidden);

// How one classic colour pair is drawn on the terminal. fg and bg are terminal colour numbers,
// or kNoColor at depth kNone.
struct TerminalStyle {
  static constexpr int kNoColor = -1;
  int fg = kNoColor;
  int bg = kNoColor;
  bool bold = false;
  bool reverse = false;
  bool blink = false;
  friend bool operator==(const TerminalStyle&, const TerminalStyle&) = default;
};

TerminalStyle MapColor(ColorPair pair, ColorDepth depth);

// The ANSI colour number of a classic palette colour (0-15): the red and blue bits trade places.
int ClassicToAnsi(int classic);

// The entry of the 256-colour palette (from its colour cube and grey ramp, never the
// user-themed first 16) nearest to a classic palette colour (0-15).
int ClassicTo256(int classic);

}  // namespace console::terminal
