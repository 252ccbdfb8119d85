#include "engine/test_state.h"

namespace engine {

TestState::TestState(const TestSettings& settings)
    : answers(settings.first_question, settings.question_count()),
      bank(settings.group_size),
      explanation_pending(settings.explanation_file),
      closing_pending(settings.closing_file),
      current_question(settings.first_question) {
  explanation_pending.resize(static_cast<std::size_t>(answers.count()), 0);
}

}  // namespace engine
