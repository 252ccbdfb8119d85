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

const MenuChoice* ChoiceFor(const Menu& menu, const console::KeyCode& key) {
  for (const MenuChoice& choice : menu.choices) {
    const bool made = choice.key == kEscChoice ? console::key::IsEsc(key)
                                               : console::key::IsLetter(key, choice.key);
    if (made) return &choice;
  }
  return nullptr;
}

std::optional<std::string_view> ProgramFor(const Menu& menu, const console::KeyCode& key) {
  const MenuChoice* choice = ChoiceFor(menu, key);
  if (choice == nullptr || choice->program.empty()) return std::nullopt;
  return choice->program;
}

namespace {

// "[A]   " or "[Esc] ": the key's label, six columns wide, before the choice's text.
std::string LabelledText(const MenuChoice& choice) {
  std::string line = choice.key == kEscChoice ? "[Esc]" : std::string{'[', choice.key, ']'};
  line.resize(6, ' ');
  line += choice.text;
  return line;
}

}  // namespace

void RunMenu(Frame& frame, const Menu& menu) {
  auto& c = frame.console();
  c.SetColor(console::kNormal);
  c.ClearScreen();
  frame.idioms().TitleBar(menu.title_col, menu.title, /*line_break=*/true);
  for (const MenuChoice& choice : menu.choices) {
    c.Locate(choice.row, menu.lines_col);
    c.Print(LabelledText(choice));
  }
  for (;;) {
    const console::KeyCode key = WaitForKey(c);
    if (const MenuChoice* choice = ChoiceFor(menu, key)) {
      if (!choice->program.empty()) {
        frame.idioms().WaitNotice();
        frame.HandOver(std::string(choice->program));
      }
      if (choice->key == kEscChoice) {
        c.ClearScreen();
        frame.EndProgram(0);
      }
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
