#include "velkb/entry_menus.h"

#include <string>

#include "console/colors.h"
#include "console/key.h"
#include "engine/question_loop.h"
#include "program/menu_screen.h"

namespace velkb {
namespace {

namespace key = console::key;

constexpr int kMenuColumn = 25;
constexpr int kModeColumn = 16;

constexpr program::MenuLine kFullMenu[] = {
    {5, "[A]   Take test"},
    {7, "[B]   Erase existing answers"},
    {9, "[Esc] Quit to main menu"},
};

constexpr program::MenuLine kModeLines[] = {
    {4, "[A] Testing Mode (timed): You can go"},
    {6, "    through the two sections or quit"},
    {8, "    the test anywhere."},
    {11, "[B] Learning Mode (untimed): You will"},
    {13, "    be tutored as you receive five"},
    {15, "    chances to choose a correct re-"},
    {17, "    sponse for each question.  Hints"},
    {19, "    and explanations are offered."},
    {22, "[C] Return to previous screen"},
};

}  // namespace

void EntryMenus::show_start_screen() {
  for (;;) {
    const engine::TestSettings& s = settings_;
    frame_.idioms().TitleBar(s.page_title_column, s.page_title);
    files_.read_answers();
    bool erase_offered = state_.answers.answers_exist();
    if (erase_offered) {
      show_full_menu();
      if (wait_for_choice(true) == Choice::kErase) {
        // Answers that could not be kept first are not erased: the start screen comes again.
        if (!erase_answers()) continue;
        erase_offered = false;
      }
    }
    if (!erase_offered) {
      show_short_menu();
      wait_for_choice(false);
    }
    show_mode_screen();
  }
}

EntryMenus::Choice EntryMenus::wait_for_choice(bool erase_offered) {
  auto& idioms = frame_.idioms();
  for (;;) {
    const program::WaitResult w = idioms.WaitKeyOrQuit();
    if (w.esc) {
      idioms.ClearBottomRows();
    } else if (key::IsLetter(w.key, 'A')) {
      return Choice::kTakeTest;
    } else if (erase_offered && key::IsLetter(w.key, 'B')) {
      return Choice::kErase;
    } else {
      idioms.Click();
    }
  }
}

void EntryMenus::show_full_menu() {
  program::DrawMenuLines(frame_.console(), kMenuColumn, kFullMenu);
}

void EntryMenus::show_short_menu() {
  auto& c = frame_.console();
  c.Locate(5, kMenuColumn);
  c.Print("[A]   Take test");
  c.Locate(9, kMenuColumn);
  c.Print(std::string(30, ' '));
  c.Locate(7, kMenuColumn);
  c.Print("[Esc] Quit to main menu        ");
}

bool EntryMenus::erase_answers() {
  if (!recorder_.keep_before_erase()) return false;
  auto& c = frame_.console();
  c.Locate(7, kMenuColumn);
  c.SetColor(console::kAccent);
  c.Beep();
  c.Print("Answers have been removed.          ");
  c.SetColor(console::kNormal);
  const engine::TestSettings& s = settings_;
  for (int q = s.first_question; q <= s.last_question; ++q) {
    c.Tone(50, 0.1);
    state_.answers.set_current(q, "-");
  }
  files_.write_answers();
  return true;
}

void EntryMenus::show_mode_screen() {
  const engine::TestSettings& s = settings_;
  auto& idioms = frame_.idioms();
  idioms.TitleBar(s.page_title_column, s.page_title);
  program::DrawMenuLines(frame_.console(), kModeColumn, kModeLines);
  for (;;) {
    const program::WaitResult w = idioms.WaitKeyOrQuit();
    if (w.esc) {
      idioms.ClearBottomRows();
    } else if (key::IsLetter(w.key, 'A')) {
      loop_.start_testing_run();
    } else if (key::IsLetter(w.key, 'B')) {
      loop_.start_learning_run();
    } else if (key::IsLetter(w.key, 'C')) {
      return;
    } else {
      idioms.Click();
    }
  }
}

}  // namespace velkb
