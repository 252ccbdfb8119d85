#include "engine/test_engine.h"

namespace engine {

TestEngine::TestEngine(program::Frame& frame, const TestSettings& settings)
    : frame_(frame),
      settings_(settings),
      state_(settings_),
      files_(*this),
      explanations_(*this),
      printer_(*this),
      screen_(*this),
      keys_(*this),
      timers_(*this) {
  // Answers that were never read (the read failed, and the student leaves from its error
  // notice) must not replace the file's.
  frame_.set_leave_action([this] {
    if (state_.answers_read || state_.run_started) files_.write_answers();
  });
}

void TestEngine::save_and_exit(const std::string& program) {
  files_.write_answers();
  idioms().WaitNotice();
  frame_.HandOver(program);
}

}  // namespace engine
