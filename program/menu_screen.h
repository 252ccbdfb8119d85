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

// The key of a menu choice that is Esc rather than a letter.
inline constexpr char kEscChoice = '\x1b';

// One choice of a course menu, its key written only here: the line on `row` shows the key's
// label ("[A]   ", "[Esc] ") and `text`; the key starts `program`. An Esc choice with no program
// ends the program instead (the course's last screen).
struct MenuChoice {
  char key;  // a capital letter (either case is taken), or kEscChoice
  int row;
  std::string_view text;
  std::string_view program;
};

// A one-screen menu of the course that starts other programs.
struct Menu {
  int title_col;
  std::string_view title;
  int lines_col;
  std::span<const MenuChoice> choices;
};

// The choice a key makes, or nothing for a key the menu does not offer.
const MenuChoice* ChoiceFor(const Menu& menu, const console::KeyCode& key);

// The program a key starts, or nothing for a key that starts none.
std::optional<std::string_view> ProgramFor(const Menu& menu, const console::KeyCode& key);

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
