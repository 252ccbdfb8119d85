#pragma once

#include <cstdint>

namespace e2e {

// A colour as the emulated terminal holds it for a cell.
struct TermColor {
  enum class Kind { kDefault, kIndexed, kRgb };
  Kind kind = Kind::kDefault;
  int index = 0;                              // kIndexed: 0-255
  std::uint8_t red = 0, green = 0, blue = 0;  // kRgb
  friend bool operator==(const TermColor&, const TermColor&) = default;
};

// The number (0-15) of the classic 16-colour text palette that a terminal colour stands for.
// The first 16 terminal colours are the ANSI ones, which name the same colours in another order
// (ANSI 3 "yellow" is the text palette's brown 6); the others and direct colours go to the
// nearest entry by their RGB value. A default colour counts as light grey (7) for the
// foreground and black (0) for the background.
int ClassicColor(const TermColor& color, bool foreground);

}  // namespace e2e
