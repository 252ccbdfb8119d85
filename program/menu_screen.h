#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "console/console.h"
#include "program/run_program.h"

namespace program {

class Frame;

// One line of a menu screen: its row and text.
struct MenuLine {
  int row;
  std::string_view text;
};

// The lines of a menu, all from one column, in the colour set.
void DrawMenuLines(console::Console& console, int col, std::span<const MenuLine> lines);

// A one-screen menu of the course that starts other programs.
struct Menu {
  int title_col;
  std::string_view title;
  int lines_col;
  std::span<const MenuLine> lines;
  // The program a key starts, or nothing for a key the menu does not offer.
  std::optional<std::string_view> (*program_for)(const console::KeyCode& key);
  // Esc ends the program (the course's last screen) rather than starting one.
  bool esc_ends_program = false;
};

// Shows the menu on a blank screen, the title bar ending with a line break, and waits for a
// key it offers: the notice to wait and the hand-over for a program, a click for any other key.
[[noreturn]] void RunMenu(Frame& frame, const Menu& menu);

// A program that is one menu and nothing else.
class MenuProgram : public Program {
 public:
  MenuProgram(Frame& frame, const Menu& menu) : frame_(frame), menu_(menu) {}
  void Run() override { RunMenu(frame_, menu_); }

 private:
  Frame& frame_;
  const Menu& menu_;
};

// Polls until a key arrives.
console::KeyCode WaitForKey(console::Console& console);

}  // namespace program
