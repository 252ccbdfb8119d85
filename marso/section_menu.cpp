#include "marso/section_menu.h"

#include <string>
#include <string_view>
#include <vector>

#include "program/course_description.h"
#include "program/menu_screen.h"

namespace marso {
namespace {

constexpr std::string_view kTitle = " Score Analysis: Diagnostic Test ";
constexpr int kTitleCol = 22;
constexpr int kChoiceCol = 28;
constexpr int kFirstRow = 5;
constexpr int kRowStep = 2;

// One choice per section of the course, keys from A on and every other row, then Esc back to
// the main menu: made once from the course's description.
struct SectionMenu {
  std::vector<std::string> texts;
  std::vector<program::MenuChoice> choices;
  program::Menu menu{};

  SectionMenu() {
    texts.reserve(course::kSectionCount);
    for (int s = 0; s < course::kSectionCount; ++s) {
      const course::Section& section = course::kSections[s];
      texts.push_back(std::string(section.name) + " section");
      choices.push_back(
          {static_cast<char>('A' + s), kFirstRow + kRowStep * s, texts.back(), section.program});
    }
    choices.push_back({program::kEscChoice, kFirstRow + kRowStep * course::kSectionCount,
                       "Quit to main menu", course::kMainMenu});
    menu = {.title_col = kTitleCol, .title = kTitle, .lines_col = kChoiceCol, .choices = choices};
  }
  SectionMenu(const SectionMenu&) = delete;
  SectionMenu& operator=(const SectionMenu&) = delete;
};

const program::Menu& CourseSectionMenu() {
  static const SectionMenu kMenu;
  return kMenu.menu;
}

}  // namespace

std::optional<std::string_view> SectionMenuProgramFor(const console::KeyCode& key) {
  return program::ProgramFor(CourseSectionMenu(), key);
}

std::unique_ptr<program::Program> MakeSectionMenu(program::Frame& frame) {
  return std::make_unique<program::MenuProgram>(frame, CourseSectionMenu());
}

}  // namespace marso
