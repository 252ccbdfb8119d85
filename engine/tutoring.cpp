#include "engine/tutoring.h"

#include <string>

#include "console/colors.h"
#include "engine/test_rules.h"

namespace engine {
namespace {

using console::kAccent;
using console::kHighlight;
using console::kNormal;

const std::string kForty(40, ' ');

}  // namespace

TutoringEnd Tutoring::tutor(char key) {
  const TestState& state = state_;
  const int q = state.current_question;
  const bool right = key == CorrectAnswer(settings_, q);
  const bool math = IsMath(settings_, q);

  show_verdict(key, right);
  timers_.start_question_timer();
  explanations_.wait_to_continue();

  QuestionScreen& screen = screen_;
  screen.show_section_header();
  screen.show_question_number();
  screen.show_stem();
  if (!right && !math) screen.show_incorrect_explanation();
  if (!right && state.try_count < kTries) {
    auto& c = frame_.console();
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
  auto& c = frame_.console();
  c.SetColor(kAccent);
  c.Locate(22, LinePrinter::kTextColumn);
  if (right) {
    c.Print("(", key, ") Correct!");
    c.Beep();
  } else {
    screen_.show_wrong_notice(key);
  }
  c.SetColor(kNormal);
}

TutoringEnd Tutoring::offer_retry() {
  auto& idioms = frame_.idioms();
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
  const int q = state_.current_question;
  const char correct = CorrectAnswer(settings_, q);
  const bool math = IsMath(settings_, q);
  auto& c = frame_.console();
  c.Locate(math ? 9 : 16, LinePrinter::kTextColumn);
  c.SetColor(kNormal);
  c.Print("CORRECT ANSWER ");
  c.SetColor(kHighlight);
  c.Print(" ", correct, " ");
  c.SetColor(kNormal);
  // The blanks are an item of their own: after the Math heading they do not fit on row 9 and
  // go to row 10, which the solution's block then covers.
  c.Print(math ? " SOLUTION & STRATEGY:" : ":", kForty);
  QuestionScreen& screen = screen_;
  if (math) {
    screen.show_text_block(record::kSolution, 9);
    screen.show_text_block(record::kStrategy, 14);
  } else {
    screen.show_text_block(record::ExplanationOf(correct), 16);
  }
}

}  // namespace engine
