#include "velka/guide_run_hooks.h"

#include "console/colors.h"

namespace velka {

void GuideRunHooks::ShowScreensBefore(int question) {
  pages_.show_before_question(question);
}

engine::AfterRun GuideRunHooks::OnRunEnd(engine::Mode mode) {
  if (mode == engine::Mode::kTesting) return end_of_testing_pass();
  end_of_learning_pass();
}

void GuideRunHooks::show_end_text() {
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
engine::AfterRun GuideRunHooks::end_of_testing_pass() {
  state().answers.clear_first_answers();
  show_end_text();
  state().answers.clear_tried();
  return engine::AfterRun::kLearningRun;
}

void GuideRunHooks::end_of_learning_pass() {
  show_end_text();
  auto& idioms = frame().idioms();
  // A declined quit prompt goes on like any other key.
  idioms.ContinuePrompt();
  idioms.WaitKeyOrQuit();
  files().write_answers();
  pages_.show_closing_pages();
  idioms.WaitNotice();
  frame().HandOver(settings().main_menu_at_end);
}

}  // namespace velka
