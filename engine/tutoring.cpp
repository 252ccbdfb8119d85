/*
 * Responds to a letter chosen in Learning Mode: it shows the verdict, waits for the student to
 * continue, then draws the question again and adds what the letter calls for. Tutor picks the
 * branch. A wrong letter with tries left ends in the hint and OfferRetry, whose result goes
 * straight back to the caller; otherwise ShowCorrectAnswer closes the visit.
 */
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

TutoringEnd Tutoring::Tutor(char key) {
  const TestState& state = state_;
  const int q = state.current_question;
  const bool right = key == CorrectAnswer(settings_, q);
  const bool math = IsMath(settings_, q);

  ShowVerdict(key, right);
  timers_.StartQuestionTimer();
  explanations_.WaitToContinue();

  QuestionScreen& screen = screen_;
  screen.ShowSectionHeader();
  screen.ShowQuestionNumber();
  screen.ShowStem();
  if (!right && !math) screen.ShowIncorrectExplanation();
  // The count already includes this letter, so wrong tries 1 to 4 get the hint and the fifth falls
  // through to the correct answer.
  if (!right && state.try_count < kTries) {
    auto& c = console_;
    c.Locate(16, LinePrinter::kTextColumn);
    c.SetColor(kNormal);
    c.Print("HINT:");
    screen.ShowTextBlock(record::kHint, 16);
    return OfferRetry();
  }
  ShowCorrectAnswer();
  return TutoringEnd::kDone;
}

void Tutoring::ShowVerdict(char key, bool right) {
  auto& c = console_;
  c.SetColor(kAccent);
  c.Locate(22, LinePrinter::kTextColumn);
  if (right) {
    c.Print("(", key, ") Correct!");
    c.Beep();
  } else {
    screen_.ShowWrongNotice(key);
  }
  c.SetColor(kNormal);
}

TutoringEnd Tutoring::OfferRetry() {
  auto& idioms = idioms_;
  for (;;) {
    idioms.RuleLine();
    idioms.ShowQuestion(16, "Try this question again [Y/N]? ");
    const program::WaitResult w = idioms.WaitKeyOrQuit();
    // After Esc the key is not examined and no click sounds; the rule line and the question are
    // simply drawn again.
    if (w.esc) continue;
    if (program::Idioms::IsYes(w.key)) return TutoringEnd::kRetry;
    if (program::Idioms::IsNo(w.key)) return TutoringEnd::kDone;
    idioms.Click();
  }
}

void Tutoring::ShowCorrectAnswer() {
  const int q = state_.current_question;
  const char correct = CorrectAnswer(settings_, q);
  const bool math = IsMath(settings_, q);
  auto& c = console_;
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
  // Math needs two blocks, so its heading starts higher, at row 9, leaving rows from 14 for the
  // strategy.
  if (math) {
    screen.ShowTextBlock(record::kSolution, 9);
    screen.ShowTextBlock(record::kStrategy, 14);
  } else {
    screen.ShowTextBlock(record::ExplanationOf(correct), 16);
  }
}

}  // namespace engine
