#include "zorin/main_menu.h"

#include <string_view>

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

constexpr program::Menu kMenu{kTitleCol,
                              kTitle,
                              kChoiceCol,
                              kChoices,
                              &MainMenuProgramFor,
                              /*esc_ends_program=*/true};

}  // namespace

std::optional<std::string_view> MainMenuProgramFor(const console::KeyCode& key) {
  using console::key::IsLetter;
  if (IsLetter(key, 'A')) return "VELKB";
  if (IsLetter(key, 'B')) return "VELKA";
  if (IsLetter(key, 'C')) return "MARSO";
  return std::nullopt;
}

std::unique_ptr<program::Program> MakeMainMenu(program::Frame& frame) {
  return std::make_unique<program::MenuProgram>(frame, kMenu);
}

}  // namespace zorin
