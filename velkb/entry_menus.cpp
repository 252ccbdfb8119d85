/*
 * Runs the start screen and the mode screen as two nested loops on one console. ShowStartScreen
 * draws the title, reads the answers file into the shared test state and lets AnswersExist pick
 * the menu; A leads on to ShowModeScreen, whose return starts the next pass. Both screens wait
 * through WaitKeyOrQuit, which also handles Esc, and a key that is not on offer clicks and leaves
 * the screen as it is. Erasing runs in a fixed order: keep a record, show the message, clear the
 * state, write the file.
 */
#include "velkb/entry_menus.h"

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

// Drawn over the full menu: the erase line and the Esc line go, Esc moves up to row 7.
constexpr program::MenuLine kShortMenu[] = {
    kFullMenu[0],
    {9, "                              "},
    {7, "[Esc] Quit to main menu        "},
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

void EntryMenus::ShowStartScreen() {
  for (;;) {
    const engine::TestSettings& s = settings_;
    idioms_.TitleBar(s.page_title_column, s.page_title);
    // Read on every pass, so a return from the mode screen takes the answers from the file again.
    files_.ReadAnswers();
    bool erase_offered = state_.answers.AnswersExist();
    if (erase_offered) {
      ShowFullMenu();
      if (WaitForChoice(true) == Choice::kErase) {
        // Answers that could not be kept first are not erased: the start screen comes again.
        if (!EraseAnswers()) continue;
        // Falls through to the short menu rather than to the mode screen: after erasing, the
        // student still has to press A.
        erase_offered = false;
      }
    }
    if (!erase_offered) {
      ShowShortMenu();
      // The result can be dropped, since without the erase offer only kTakeTest comes back.
      WaitForChoice(false);
    }
    ShowModeScreen();
  }
}

EntryMenus::Choice EntryMenus::WaitForChoice(bool erase_offered) {
  auto& idioms = idioms_;
  for (;;) {
    const program::WaitResult w = idioms.WaitKeyOrQuit();
    if (w.esc) {
      // Esc reported here means the student stayed, so only the bottom rows need blanking; the
      // menu above still stands.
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

void EntryMenus::ShowFullMenu() {
  program::DrawMenuLines(console_, kMenuColumn, kFullMenu);
}

void EntryMenus::ShowShortMenu() {
  program::DrawMenuLines(console_, kMenuColumn, kShortMenu);
}

bool EntryMenus::EraseAnswers() {
  // Comes before any change to screen, state or file, so a false return leaves the answers as they
  // were.
  if (!recorder_.KeepBeforeErase()) return false;
  auto& c = console_;
  c.Locate(7, kMenuColumn);
  c.SetColor(console::kAccent);
  c.Beep();
  // Padded to 36 columns to cover the 28 of the erase line beneath it.
  c.Print("Answers have been removed.          ");
  c.SetColor(console::kNormal);
  const engine::TestSettings& s = settings_;
  // A short tone for each answer erased.
  for (int q = s.first_question; q <= s.last_question; ++q) c.Tone(50, 0.1);
  // The state is cleared first because WriteAnswers saves what the state holds.
  state_.answers.Erase();
  files_.WriteAnswers();
  return true;
}

void EntryMenus::ShowModeScreen() {
  const engine::TestSettings& s = settings_;
  auto& idioms = idioms_;
  idioms.TitleBar(s.page_title_column, s.page_title);
  program::DrawMenuLines(console_, kModeColumn, kModeLines);
  for (;;) {
    const program::WaitResult w = idioms.WaitKeyOrQuit();
    if (w.esc) {
      idioms.ClearBottomRows();
    } else if (key::IsLetter(w.key, 'A')) {
      loop_.StartTestingRun();
    } else if (key::IsLetter(w.key, 'B')) {
      loop_.StartLearningRun();
    } else if (key::IsLetter(w.key, 'C')) {
      return;
    } else {
      idioms.Click();
    }
  }
}

}  // namespace velkb
