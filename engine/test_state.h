#pragma once

#include <string>
#include <vector>

#include "engine/answer_table.h"
#include "engine/mode.h"
#include "engine/question_bank.h"
#include "engine/test_settings.h"

namespace engine {

// The times the timers work from, all readings of the console clock in seconds.
struct TimerState {
  double clock_start = 0;  // the moment the test clock stood at zero; moved on over pauses
  bool clock_started = false;
  double show_mark = 0;  // when the question on the screen began to be shown
  double bar_mark = 0;   // the test-clock reading when the time bar was last drawn
};

// Everything one program run of a test program knows beyond its settings. The engine's
// operations read and change it; the question loop owns the loop items.
struct TestState {
  explicit TestState(const TestSettings& settings);

  // The name of the question's section, kept; past the last section, the name kept last.
  const std::string& take_section_name(const TestSettings& settings, int question);

  // Kept from program start to the hand-over.
  AnswerTable answers;
  QuestionBank bank;
  std::vector<int> explanation_pending;  // per question: the file still to show, or 0
  int closing_pending = 0;               // the file shown after the last run, or 0
  // The name of the section shown last: a question past the last section shows it too.
  std::string kept_section_name;

  // One test run.
  Mode mode = Mode::kTesting;
  bool run_started = false;   // a test run has begun in this program run
  bool answers_read = false;  // the answers file was read whole in this program run
  int current_question = 0;
  int try_count = 0;
  bool answer_pending = false;  // the question on the screen has no answer since it was shown
  bool revision = false;        // an answer was changed at the post-answer wait in Testing Mode

  TimerState timers;
};

}  // namespace engine
