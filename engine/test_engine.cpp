#include "engine/test_engine.h"

namespace engine {

TestEngine::TestEngine(program::Frame& frame, const TestSettings& settings)
    : frame_(frame),
      settings_(settings),
      state_(settings_),
      files_(frame_.files(), settings_, state_),
      printer_(frame_.console(), state_),
      explanations_(frame_, settings_, state_, printer_),
      screen_(frame_.console(), frame_.idioms(), settings_, state_, printer_),
      timers_(frame_.console(), settings_, state_),
      tutoring_(frame_.console(), frame_.idioms(), settings_, state_, explanations_, screen_,
                timers_),
      keys_(frame_.console(), frame_.idioms(), settings_, state_, timers_),
      recorder_(frame_, settings_, state_, files_) {
  // Answers that were never read (the read failed, and the student leaves from its error
  // notice) must not replace the file's.
  frame_.set_leave_action([this] {
    if (state_.answers_read || state_.run_started) files_.WriteAnswers();
  });
  frame_.set_hand_over_action([this] { recorder_.OnHandOver(); });
}

}  // namespace engine
