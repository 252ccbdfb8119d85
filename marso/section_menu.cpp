#include "marso/section_menu.h"

#include <string_view>

#include "console/colors.h"
#include "console/console.h"
#include "program/menu_screen.h"

namespace marso {
namespace {

constexpr std::string_view kTitle = " Score Analysis: Diagnostic Test ";
constexpr int kTitleCol = 22;
constexpr int kChoiceCol = 28;

constexpr program::MenuLine kChoices[] = {
    {5, "[A]   Verbal section"},
    {7, "[B]   Math section"},
    {9, "[C]   TSWE section"},
    {11, "[Esc] Quit to main menu"},
};

}  // namespace

void SectionMenu::Run() {
  // The frame's error trap is in place from the start; every hand-over goes through it.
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
    // The menu stays as it is and waits for the next key.
    frame_.idioms().Click();
  }
}

std::optional<std::string_view> SectionMenu::ProgramFor(const console::KeyCode& key) {
  using console::key::IsLetter;
  if (IsLetter(key, 'A')) return "MARSOV";
  if (IsLetter(key, 'B')) return "MARSOM";
  if (IsLetter(key, 'C')) return "MARSOT";
  if (console::key::IsEsc(key)) return "ZORIN";
  return std::nullopt;
}

std::unique_ptr<program::Program> MakeSectionMenu(program::Frame& frame) {
  return std::make_unique<SectionMenu>(frame);
}

}  // namespace marso
