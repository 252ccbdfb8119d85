#include "marso/section_menu.h"

#include <string_view>

#include "program/menu_screen.h"
#include "program/program_names.h"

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

constexpr program::Menu kMenu{kTitleCol, kTitle, kChoiceCol, kChoices, &SectionMenuProgramFor};

}  // namespace

std::optional<std::string_view> SectionMenuProgramFor(const console::KeyCode& key) {
  using console::key::IsLetter;
  if (IsLetter(key, 'A')) return "MARSOV";
  if (IsLetter(key, 'B')) return "MARSOM";
  if (IsLetter(key, 'C')) return "MARSOT";
  if (console::key::IsEsc(key)) return program::kMainMenu;
  return std::nullopt;
}

std::unique_ptr<program::Program> MakeSectionMenu(program::Frame& frame) {
  return std::make_unique<program::MenuProgram>(frame, kMenu);
}

}  // namespace marso
