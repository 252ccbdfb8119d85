#include "engine/tutoring.h"

#include <string>

#include "console/colors.h"
#include "engine/test_engine.h"
#include "engine/test_rules.h"

namespace engine {
namespace {

using console::kAccent;
using console::kHighlight;
using console::kNormal;

const std::string kForty(40, ' ');

}  // namespace

TutoringEnd Tutoring::tutor(char key) {
  const TestState& state = engine_.state();
  const int q = state.current_question;
  const bool right = key == CorrectAnswer(engine_.settings(), q);
  const bool math = IsMath(engine_.settings(), q);

  show_verdict(key, right);
  engine_.timers().start_question_timer();
  engine_.explanations().wait_to_continue();

  QuestionScreen& screen = engine_.screen();
  screen.show_section_header();
  screen.show_question_number();
  screen.show_stem();
  if (!right && !math) screen.show_incorrect_explanation();
  if (!right && state.try_count < kTries) {
    auto& c = engine_.console();
    c.Locate(16, LinePrinter::kTextColumn);
    c.SetColor(kNormal);
    c.Print("HINT:");
    screen.show_text_block(record::kHint, 16);
    return offer_retry();
  }
  show_correct_answer();
  return TutoringEnd::kDone;
}

void Tutoring::show_verdict(char key, bool right) {
  auto& c = engine_.console();
  c.SetColor(kAccent);
  c.Locate(22, LinePrinter::kTextColumn);
  if (right) {
    c.Print("(", key, ") Correct!");
    c.Beep();
  } else {
    engine_.screen().show_wrong_notice(key);
  }
  c.SetColor(kNormal);
}

TutoringEnd Tutoring::offer_retry() {
  auto& idioms = engine_.idioms();
  for (;;) {
    idioms.RuleLine();
    idioms.ShowQuestion(16, "Try this question again [Y/N]? ");
    const program::WaitResult w = idioms.WaitKeyOrQuit();
    if (w.esc) continue;
    if (program::Idioms::IsYes(w.key)) return TutoringEnd::kRetry;
    if (program::Idioms::IsNo(w.key)) return TutoringEnd::kDone;
    idioms.Click();
  }
}

void Tutoring::show_correct_answer() {
  const int q = engine_.state().current_question;
  const char correct = CorrectAnswer(engine_.settings(), q);
  const bool math = IsMath(engine_.settings(), q);
  auto& c = engine_.console();
  c.Locate(math ? 9 : 16, LinePrinter::kTextColumn);
  c.SetColor(kNormal);
  c.Print("CORRECT ANSWER ");
  c.SetColor(kHighlight);
  c.Print(" ", correct, " ");
  c.SetColor(kNormal);
  // The blanks are an item of their own: after the Math heading they do not fit on row 9 and
  // go to row 10, which the solution's block then covers.
  c.Print(math ? " SOLUTION & STRATEGY:" : ":", kForty);
  QuestionScreen& screen = engine_.screen();
  if (math) {
    screen.show_text_block(record::kSolution, 9);
    screen.show_text_block(record::kStrategy, 14);
  } else {
    screen.show_text_block(record::ExplanationOf(correct), 16);
  }
}

}  // namespace engine
