#include "program/menu_screen.h"

#include <string>

#include "console/colors.h"
#include "program/frame.h"

namespace program {

void DrawMenuLines(console::Console& console, int col, std::span<const MenuLine> lines) {
  for (const MenuLine& line : lines) {
    console.Locate(line.row, col);
    console.Print(line.text);
  }
}

void RunMenu(Frame& frame, const Menu& menu) {
  auto& c = frame.console();
  c.SetColor(console::kNormal);
  c.ClearScreen();
  frame.idioms().TitleBar(menu.title_col, menu.title, /*line_break=*/true);
  DrawMenuLines(c, menu.lines_col, menu.lines);
  for (;;) {
    const console::KeyCode key = WaitForKey(c);
    if (const auto program = menu.program_for(key)) {
      frame.idioms().WaitNotice();
      frame.HandOver(std::string(*program));
    }
    if (menu.esc_ends_program && console::key::IsEsc(key)) {
      c.ClearScreen();
      frame.EndProgram(0);
    }
    // The menu stays as it is and waits for the next key.
    frame.idioms().Click();
  }
}

console::KeyCode WaitForKey(console::Console& console) {
  console::KeyCode key;
  while ((key = console.PollKey()).empty()) {
  }
  return key;
}

}  // namespace program
