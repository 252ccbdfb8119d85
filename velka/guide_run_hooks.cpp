#include "velka/guide_run_hooks.h"

#include "console/colors.h"

namespace velka {

void GuideRunHooks::ShowScreensBefore(int question) {
  pages_.ShowBeforeQuestion(question);
}

engine::AfterRun GuideRunHooks::OnRunEnd(engine::Mode mode) {
  if (mode == engine::Mode::kTesting) return EndOfTestingPass();
  EndOfLearningPass();
}

void GuideRunHooks::ShowEndText() {
  const engine::TestSettings& s = settings();
  auto& c = frame().console();
  c.SetColor(console::kNormal);
  c.ClearScreen();
  c.Locate(12, 25);
  c.Print("End of ",
          state().mode == engine::Mode::kTesting ? s.testing_mode_name : s.learning_mode_name);
}

// No prompt and no notice: the end text stays until the first question of the Learning pass
// is drawn.
engine::AfterRun GuideRunHooks::EndOfTestingPass() {
  state().answers.ClearFirstAnswers();
  ShowEndText();
  state().answers.ClearTried();
  return engine::AfterRun::kLearningRun;
}

void GuideRunHooks::EndOfLearningPass() {
  ShowEndText();
  auto& idioms = frame().idioms();
  // A declined quit prompt goes on like any other key.
  idioms.ContinuePrompt();
  idioms.WaitKeyOrQuit();
  files().WriteAnswers();
  pages_.ShowClosingPages();
  idioms.WaitNotice();
  frame().HandOver(settings().main_menu_at_end);
}

}  // namespace velka
