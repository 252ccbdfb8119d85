#pragma once

#include <span>
#include <string_view>

#include "console/console.h"

namespace program {

class Frame;

// One line of a menu screen: its row and text.
struct MenuLine {
  int row;
  std::string_view text;
};

// A one-screen menu in the course's grammar: the title bar (ending with a line break) and the
// lines of the menu in the normal colour, all from one column.
void DrawMenu(Frame& frame, int title_col, std::string_view title, int lines_col,
              std::span<const MenuLine> lines);

// Polls until a key arrives.
console::KeyCode WaitForKey(console::Console& console);

}  // namespace program
