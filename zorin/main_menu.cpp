#include "zorin/main_menu.h"

#include <string>
#include <string_view>

#include "console/colors.h"
#include "console/console.h"
#include "program/menu_screen.h"

namespace zorin {
namespace {

constexpr std::string_view kTitle = " SAT Study Course: Main Menu ";
constexpr int kTitleCol = 27;
constexpr int kChoiceCol = 28;

constexpr program::MenuLine kChoices[] = {
    {5, "[A]   Diagnostic Test"},
    {7, "[B]   User's Guide"},
    {9, "[C]   Score Analysis"},
    {11, "[Esc] Leave the course"},
};

}  // namespace

void MainMenu::Run() {
  auto& c = frame_.console();
  c.SetColor(console::kNormal);
  c.ClearScreen();
  program::DrawMenu(frame_, kTitleCol, kTitle, kChoiceCol, kChoices);
  for (;;) {
    const console::KeyCode key = program::WaitForKey(c);
    if (const auto program = ProgramFor(key)) {
      frame_.idioms().WaitNotice();
      frame_.HandOver(std::string(*program));
    }
    if (console::key::IsEsc(key)) {
      c.ClearScreen();
      frame_.EndProgram(0);
    }
    frame_.idioms().Click();
  }
}

std::optional<std::string_view> MainMenu::ProgramFor(const console::KeyCode& key) {
  using console::key::IsLetter;
  if (IsLetter(key, 'A')) return "VELKB";
  if (IsLetter(key, 'B')) return "VELKA";
  if (IsLetter(key, 'C')) return "MARSO";
  return std::nullopt;
}

std::unique_ptr<program::Program> MakeMainMenu(program::Frame& frame) {
  return std::make_unique<MainMenu>(frame);
}

}  // namespace zorin
