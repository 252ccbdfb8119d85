#pragma once

#include "engine/data_files.h"
#include "engine/explanation_screens.h"
#include "engine/mode.h"
#include "engine/test_settings.h"
#include "engine/test_state.h"
#include "program/frame.h"

namespace engine {

// Where the question loop goes once a run is over.
// The question loop sets the mode of the next run; no hook does.
enum class AfterRun {
  kLearningEntry,  // Learning Mode: the notice, first answers and tried marks emptied, a new run
  kLearningRun,    // Learning Mode: a new run at the first question, nothing emptied
  kRunAgain,       // the same mode: a new run at the first question, nothing emptied
};

// The places where a test program's flow differs from the diagnostic test's. The question loop
// calls them; the defaults are the diagnostic test's own behaviour.
class RunHooks {
 public:
  RunHooks(program::Frame& frame, const TestSettings& settings, TestState& state, DataFiles& files,
           ExplanationScreens& explanations)
      : frame_(frame),
        settings_(settings),
        state_(state),
        files_(files),
        explanations_(explanations) {}
  virtual ~RunHooks() = default;

  // Just before the question is shown: the explanation screens due for it.
  virtual void ShowScreensBefore(int question);
  // The run in `mode` went past its last question. The default asks whether to go on to
  // Learning Mode (after a Testing-Mode run) or to leave the test (after a Learning-Mode run);
  // leaving saves the answers and starts the main menu, so it never returns.
  virtual AfterRun OnRunEnd(Mode mode);
  // The time limit ended the Testing-Mode run at a key wait. The default shows the notice,
  // waits for a key, saves the answers and starts the main menu.
  [[noreturn]] virtual void OnTimeUp();

 protected:
  program::Frame& frame() { return frame_; }
  const TestSettings& settings() const { return settings_; }
  TestState& state() { return state_; }
  DataFiles& files() { return files_; }

 private:
  AfterRun EndOfTestingMode();
  AfterRun EndOfLearningMode();

  program::Frame& frame_;
  const TestSettings& settings_;
  TestState& state_;
  DataFiles& files_;
  ExplanationScreens& explanations_;
};

}  // namespace engine
