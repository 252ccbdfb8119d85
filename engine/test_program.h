#pragma once

#include "engine/question_loop.h"
#include "engine/test_engine.h"
#include "engine/test_settings.h"
#include "program/frame.h"
#include "program/run_program.h"

namespace engine {

// A program that runs the test engine: the engine on the program's frame, the program's run
// hooks (RunHooks or a subclass built from the same parts) and the question loop, wired
// together. The program itself says how a run begins.
template <class Hooks>
class TestProgram : public program::Program {
 public:
  TestProgram(program::Frame& frame, const TestSettings& settings)
      : frame_(frame),
        engine_(frame, settings),
        hooks_(frame, engine_.settings(), engine_.state(), engine_.files(), engine_.explanations()),
        loop_(frame.idioms(), engine_.settings(), engine_.state(), engine_.files(),
              engine_.screen(), engine_.timers(), engine_.keys(), engine_.tutoring(), hooks_,
              engine_.recorder()) {}

  // While a run is on, the answers are kept as the quit prompt's yes would keep them; then the
  // records of the runs.
  void SaveOnHangUp(int signal_number) override {
    if (engine_.state().run_started) engine_.files().WriteAnswersWithoutTrap();
    engine_.recorder().OnHangUp(signal_number);
  }

 protected:
  program::Frame& frame() { return frame_; }
  TestEngine& engine() { return engine_; }
  QuestionLoop& loop() { return loop_; }

 private:
  program::Frame& frame_;
  TestEngine engine_;
  Hooks hooks_;
  QuestionLoop loop_;
};

}  // namespace engine
