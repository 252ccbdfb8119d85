#pragma once

#include "engine/answer_keys.h"
#include "engine/data_files.h"
#include "engine/question_screen.h"
#include "engine/run_hooks.h"
#include "engine/sitting_recorder.h"
#include "engine/test_settings.h"
#include "engine/test_state.h"
#include "engine/timers.h"
#include "engine/tutoring.h"
#include "program/idioms.h"

namespace engine {

// The question-by-question run of a test, in either mode, as a machine of small steps. It only
// ends by leaving the program: the quit prompt, the end of the test, or the time limit.
// It alone moves the current question and the mode of the run.
class QuestionLoop {
 public:
  QuestionLoop(program::Idioms& idioms, const TestSettings& settings, TestState& state,
               DataFiles& files, QuestionScreen& screen, Timers& timers, AnswerKeys& keys,
               Tutoring& tutoring, RunHooks& hooks, SittingRecorder& recorder)
      : idioms_(idioms),
        settings_(settings),
        state_(state),
        files_(files),
        screen_(screen),
        timers_(timers),
        keys_(keys),
        tutoring_(tutoring),
        hooks_(hooks),
        recorder_(recorder) {}

  [[noreturn]] void StartTestingRun();
  // Shows the wait notice and empties the first answers and tried marks first.
  [[noreturn]] void StartLearningRun();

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
  [[noreturn]] void RunFrom(Step step);

  Step NextAfter(Step step);
  Step RunStart();
  Step LearningEntry();
  Step QuestionEntry();
  Step Show();
  Step AnswerWait();
  Step Record();
  Step Tutor();
  Step PostAnswerWait();
  Step LeaveSection();
  Step PassedSearch(int direction);
  Step Advance();
  Step RunEnd();
  // Makes the question current so that the advance lands on the one after it; a question
  // other than the current one is in another place of the bank.
  void GoBefore(int question);
  // A letter at either wait: taken if the question offers it, else the click.
  Step TakeLetter(char letter);

  program::Idioms& idioms_;
  const TestSettings& settings_;
  TestState& state_;
  DataFiles& files_;
  QuestionScreen& screen_;
  Timers& timers_;
  AnswerKeys& keys_;
  Tutoring& tutoring_;
  RunHooks& hooks_;
  SittingRecorder& recorder_;
  char key_ = 0;  // the letter Record is to record
};

}  // namespace engine
