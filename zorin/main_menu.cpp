#include "zorin/main_menu.h"

#include <string_view>

#include "program/course_description.h"
#include "program/menu_screen.h"

namespace zorin {
namespace {

constexpr std::string_view kTitle = " SAT Study Course: Main Menu ";
constexpr int kTitleCol = 27;
constexpr int kChoiceCol = 28;

// Esc starts nothing: it leaves the course.
constexpr program::MenuChoice kChoices[] = {
    {'A', 5, "Diagnostic Test", course::kDiagnosticTest},
    {'B', 7, "User's Guide", course::kGuide},
    {'C', 9, "Score Analysis", course::kSectionMenu},
    {program::kEscChoice, 11, "Leave the course", {}},
};

constexpr program::Menu kMenu{
    .title_col = kTitleCol, .title = kTitle, .lines_col = kChoiceCol, .choices = kChoices};

}  // namespace

std::optional<std::string_view> MainMenuProgramFor(const console::KeyCode& key) {
  return program::ProgramFor(kMenu, key);
}

std::unique_ptr<program::Program> MakeMainMenu(program::Frame& frame) {
  return std::make_unique<program::MenuProgram>(frame, kMenu);
}

}  // namespace zorin
