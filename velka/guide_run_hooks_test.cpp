#include "velka/guide_run_hooks.h"

#include <gtest/gtest.h>

#include <string>

#include "console/key.h"
#include "engine/testing/engine_harness.h"
#include "velka/testing/velka_harness.h"
#include "velka/velka_settings.h"

namespace velka {
namespace {

using engine::AfterRun;
using engine::Mode;
using engine::TestEngine;
using program::RunOutcome;
using test_support::VelkaHarness;

const engine::TestSettings kSettings = VelkaSettings();

// The Testing pass runs straight on into the Learning pass: no prompt, no notice, no key.
TEST(GuideRunHooksTest, EndOfTheTestingPassStartsTheLearningPassAtOnce) {
  VelkaHarness h;
  const RunOutcome outcome = h.Run(
      kSettings,
      [](TestEngine& e) {
        e.console().Locate(5, 5);
        e.console().Print("old screen");
        e.state().answers.set_first(3, "B");
        e.state().answers.MarkTried(3, 'C');
        e.state().answers.set_current(3, "C");
        GuideRunHooks hooks(e.frame(), e.settings(), e.state(), e.files(), e.explanations());
        EXPECT_EQ(hooks.OnRunEnd(Mode::kTesting), AfterRun::kLearningRun);
        EXPECT_EQ(e.state().answers.first(3), "");
        EXPECT_FALSE(e.state().answers.tried(3, 'C'));
        EXPECT_EQ(e.state().answers.current(3), "C");
      },
      program::ContinueForm::kPadded);
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kEnded);
  EXPECT_EQ(h.Text(12, 25, 21), "End of Testing Mode  ");
  EXPECT_EQ(h.Text(5, 5, 10), std::string(10, ' '));
  EXPECT_EQ(h.Text(12, 1, 24), std::string(24, ' '));
  EXPECT_EQ(h.Row(24), std::string(80, ' '));
}

// Esc at the end of the Learning pass, and the quit prompt declined, goes on like any key.
TEST(GuideRunHooksTest, DeclinedQuitAtTheEndOfTheLearningPassGoesOnToTheClosingPages) {
  VelkaHarness h("--------");
  h.keys.Press(console::key::kEscKey);
  h.keys.Type("n");
  const RunOutcome outcome = h.Run(
      kSettings,
      [](TestEngine& e) {
        engine::test_support::EnterMode(e, Mode::kLearning);
        e.state().answers.set_current(2, "E");
        GuideRunHooks hooks(e.frame(), e.settings(), e.state(), e.files(), e.explanations());
        hooks.OnRunEnd(Mode::kLearning);
      },
      program::ContinueForm::kPadded);
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kWaiting);
  EXPECT_TRUE(h.ShowsPage(51, 1));
  EXPECT_EQ(h.AnswersOnFile(), "-E------");
}

}  // namespace
}  // namespace velka
