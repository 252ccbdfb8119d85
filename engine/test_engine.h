#pragma once

#include "console/console.h"
#include "engine/answer_keys.h"
#include "engine/data_files.h"
#include "engine/explanation_screens.h"
#include "engine/line_printer.h"
#include "engine/question_screen.h"
#include "engine/sitting_recorder.h"
#include "engine/test_settings.h"
#include "engine/test_state.h"
#include "engine/timers.h"
#include "engine/tutoring.h"
#include "program/frame.h"
#include "program/program_names.h"

namespace engine {

// The test engine of one program run: the settings it was given, the state of the run, and the
// parts that work on them, each built from the few parts it uses. It only builds and wires the
// parts; none of them reaches another through it. A test program builds one on its frame, hands
// the parts its hooks and the question loop need to them, and runs the loop:
//
//   engine::TestEngine e(frame, settings);
//   engine::RunHooks hooks(frame, e.settings(), e.state(), e.files(), e.explanations());
//   engine::QuestionLoop loop(frame.idioms(), e.settings(), e.state(), e.files(), e.screen(),
//                             e.timers(), e.keys(), e.tutoring(), hooks, e.recorder());
//   e.files().ReadAnswers();
//   loop.StartTestingRun();  // never returns: every way out leaves the program
class TestEngine {
 public:
  // Installs the leave action of the frame's quit prompt: the answers file is written, once
  // the program holds answers (read from it, or given in a test run); and the frame's hand-over
  // action: the records of the runs are written (where the program keeps them).
  TestEngine(program::Frame& frame, const TestSettings& settings);
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  program::Frame& frame() { return frame_; }
  console::Console& console() { return frame_.console(); }
  program::Idioms& idioms() { return frame_.idioms(); }
  const TestSettings& settings() const { return settings_; }
  TestState& state() { return state_; }

  DataFiles& files() { return files_; }
  ExplanationScreens& explanations() { return explanations_; }
  QuestionScreen& screen() { return screen_; }
  AnswerKeys& keys() { return keys_; }
  Timers& timers() { return timers_; }
  Tutoring& tutoring() { return tutoring_; }
  SittingRecorder& recorder() { return recorder_; }

 private:
  program::Frame& frame_;
  const TestSettings settings_;
  TestState state_;
  // Each part holds only what it works with; those it uses come before it.
  DataFiles files_;
  LinePrinter printer_;
  ExplanationScreens explanations_;
  QuestionScreen screen_;
  Timers timers_;
  Tutoring tutoring_;
  AnswerKeys keys_;
  SittingRecorder recorder_;
};

}  // namespace engine
