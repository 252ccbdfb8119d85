#pragma once

#include "console/console.h"
#include "engine/explanation_screens.h"
#include "engine/question_screen.h"
#include "engine/test_settings.h"
#include "engine/test_state.h"
#include "engine/timers.h"
#include "program/idioms.h"

namespace engine {

// How a tutoring step ends: the student tries the question again, or the visit is over.
enum class TutoringEnd { kRetry, kDone };

// Learning Mode's answer to a choice letter: the verdict, the explanation of a wrong letter,
// the hint and the offer to try again, and after a right letter or the fifth try the correct
// answer with its explanation (for Math, the solution and the strategy).
class Tutoring {
 public:
  static constexpr int kTries = 5;

  Tutoring(console::Console& console, program::Idioms& idioms, const TestSettings& settings,
           TestState& state, ExplanationScreens& explanations, QuestionScreen& screen,
           Timers& timers)
      : console_(console),
        idioms_(idioms),
        settings_(settings),
        state_(state),
        explanations_(explanations),
        screen_(screen),
        timers_(timers) {}

  // `key` is already the current answer of the current question and counted in the try count.
  TutoringEnd Tutor(char key);

 private:
  void ShowVerdict(char key, bool right);
  TutoringEnd OfferRetry();
  void ShowCorrectAnswer();

  console::Console& console_;
  program::Idioms& idioms_;
  const TestSettings& settings_;
  TestState& state_;
  ExplanationScreens& explanations_;
  QuestionScreen& screen_;
  Timers& timers_;
};

}  // namespace engine
