#include "program/menu_screen.h"

#include "program/frame.h"

namespace program {

void DrawMenu(Frame& frame, int title_col, std::string_view title, int lines_col,
              std::span<const MenuLine> lines) {
  auto& c = frame.console();
  frame.idioms().TitleBar(title_col, title, /*line_break=*/true);
  for (const MenuLine& line : lines) {
    c.Locate(line.row, lines_col);
    c.Print(line.text);
  }
}

console::KeyCode WaitForKey(console::Console& console) {
  console::KeyCode key;
  while ((key = console.PollKey()).empty()) {
  }
  return key;
}

}  // namespace program
