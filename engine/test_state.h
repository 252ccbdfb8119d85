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

// Everything one program run of a test program knows beyond its settings. The parts share it,
// and each field has one part that moves it (the others only read it):
// - answers: read from the answers file by DataFiles; recorded, and their first answers and
//   tried marks emptied for a Learning run, by the question loop. Between runs only the
//   program's own hooks and menus change them (the guide empties the first answers and tried
//   marks at the end of its Testing pass; the diagnostic test's start screen erases them).
// - bank: filled by DataFiles; the question loop marks it stale when it leaves the group.
// - explanation_pending, closing_pending: each entry emptied by the screens that show it
//   (ExplanationScreens, or the guide's pages in their place).
// - mode, run_started, current_question, try_count, answer_pending, revision: the question loop.
// - answers_read: DataFiles.
// - timers, time_up: Timers.
// - time_text, time_limit_seconds: set once as the program starts, before any run.
// The kept section name is private to TakeSectionName.
struct TestState {
  explicit TestState(const TestSettings& settings);

  // The name of the question's section, kept; past the last section, the name kept last.
  const std::string& TakeSectionName(const TestSettings& settings, int question);

  // Kept from program start to the hand-over.
  AnswerTable answers;
  QuestionBank bank;
  std::vector<int> explanation_pending;  // per question: the file still to show, or 0
  int closing_pending = 0;               // the file shown after the last run, or 0

  // One test run.
  Mode mode = Mode::kTesting;
  bool run_started = false;   // a test run has begun in this program run
  bool answers_read = false;  // the answers file was read whole in this program run
  int current_question = 0;
  int try_count = 0;
  bool answer_pending = false;  // the question on the screen has no answer since it was shown
  bool revision = false;        // an answer was changed at the post-answer wait in Testing Mode

  TimerState timers;
  bool time_up = false;  // Timers: the time limit has ended the Testing-Mode run

  // How the program run is timed, as its sitting records tell it: "standard", "untimed", or the
  // factor of an extended time ("x1.5"); and the Testing-Mode limit in seconds, 0 for none.
  // Set once at the start, before any run; the timers and the records read them.
  std::string time_text = "standard";
  int time_limit_seconds = 0;
  // Why the school's grants of extended time did not all count (an accommodations file that
  // others than root may write, lines in error), as the records tell it; empty where they did.
  std::string time_note;

 private:
  // The name of the section shown last: a question past the last section shows it too.
  std::string kept_section_name_;
};

}  // namespace engine
