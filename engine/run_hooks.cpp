#include "engine/run_hooks.h"

#include "console/colors.h"
#include "engine/test_rules.h"
#include "program/program_names.h"

namespace engine {

void RunHooks::ShowScreensBefore(int question) {
  explanations_.ShowExplanationScreens(question);
}

AfterRun RunHooks::OnRunEnd(Mode mode) {
  return mode == Mode::kTesting ? EndOfTestingMode() : EndOfLearningMode();
}

void RunHooks::OnTimeUp() {
  auto& c = frame_.console();
  c.ClearScreen();
  c.Locate(12, 30);
  c.SetColor(console::kBlinkingAccent);
  c.Print("Time is up!");
  c.SetColor(console::kAccent);
  c.Beep();
  c.Beep();
  frame_.idioms().ContinuePrompt();
  frame_.idioms().WaitKeyOrQuit();
  SaveAndHandOver(frame_, files_, program::kMainMenu);
}

AfterRun RunHooks::EndOfTestingMode() {
  const TestSettings& s = settings_;
  auto& c = frame_.console();
  auto& idioms = frame_.idioms();
  idioms.TitleBar(s.page_title_column,
                  s.page_title + ": " + state_.TakeSectionName(s, state_.current_question));
  idioms.RuleLine();
  c.SetColor(console::kNormal);
  c.Locate(12, 24);
  c.Print("End of Testing Mode");
  for (;;) {
    idioms.YesNoQuestion(16, "Go to Learning Mode [Y/N]? ");
    const program::WaitResult w = idioms.WaitKeyOrQuit();
    if (w.esc) continue;
    if (program::Idioms::IsYes(w.key)) {
      idioms.YesEcho(43);
      return AfterRun::kLearningEntry;
    }
    if (program::Idioms::IsNo(w.key)) SaveAndHandOver(frame_, files_, s.main_menu_at_end);
    idioms.Click();
  }
}

AfterRun RunHooks::EndOfLearningMode() {
  const TestSettings& s = settings_;
  auto& c = frame_.console();
  auto& idioms = frame_.idioms();
  idioms.TitleBar(s.page_title_column, s.page_title);
  c.Locate(10, 25);
  c.Print("End of ", s.title);
  // The rule line leaves the accent colour set: the prompt's blanks on row 24 are first written
  // in it.
  idioms.RuleLine();
  for (;;) {
    idioms.YesNoQuestion(25, "Leave Test [Y/N]? ");
    // Any other key clicks and waits again without drawing the prompt anew.
    for (;;) {
      const program::WaitResult w = idioms.WaitKeyOrQuit();
      if (w.esc) break;
      if (program::Idioms::IsYes(w.key)) SaveAndHandOver(frame_, files_, s.main_menu_at_end);
      if (program::Idioms::IsNo(w.key)) return AfterRun::kRunAgain;
      idioms.Click();
    }
  }
}

}  // namespace engine
