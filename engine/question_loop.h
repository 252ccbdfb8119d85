#pragma once

#include "engine/answer_keys.h"
#include "engine/run_hooks.h"
#include "engine/test_engine.h"
#include "engine/tutoring.h"

namespace engine {

// The question-by-question run of a test, in either mode, as a machine of small steps. It only
// ends by leaving the program: the quit prompt, the end of the test, or the time limit.
class QuestionLoop {
 public:
  QuestionLoop(TestEngine& engine, RunHooks& hooks)
      : engine_(engine),
        hooks_(hooks),
        tutoring_(engine.frame(), engine.settings(), engine.state(), engine.explanations(),
                  engine.screen(), engine.timers()) {}

  [[noreturn]] void start_testing_run();
  // Shows the wait notice and empties the first answers and tried marks first.
  [[noreturn]] void start_learning_run();

 private:
  enum class Step {
    kRunStart,
    kLearningEntry,
    kQuestionEntry,
    kShow,
    kAnswerWait,
    kRecord,
    kTutoring,
    kPostAnswerWait,
    kLeaveSection,
    kLastPassed,
    kNextPassed,
    kAdvance,
    kRunEnd,
  };
  [[noreturn]] void run_from(Step step);

  Step next_after(Step step);
  Step run_start();
  Step learning_entry();
  Step question_entry();
  Step show();
  Step answer_wait();
  Step record();
  Step tutor();
  Step post_answer_wait();
  Step leave_section();
  Step passed_search(int direction);
  Step advance();
  Step run_end();
  // Makes the question current so that the advance lands on the one after it; a question
  // other than the current one is in another place of the bank.
  void go_before(int question);
  // A letter at either wait: taken if the question offers it, else the click.
  Step take_letter(char letter);

  TestEngine& engine_;
  RunHooks& hooks_;
  Tutoring tutoring_;
  char key_ = 0;  // the letter Record is to record
};

}  // namespace engine
