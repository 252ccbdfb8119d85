/*
 * Sets up a program run's state from its settings and remembers the last section name found.
 */
#include "engine/test_state.h"

#include "engine/test_rules.h"

namespace engine {

TestState::TestState(const TestSettings& settings)
    : answers(settings.first_question, settings.question_count()),
      bank(settings.group_size),
      explanation_pending(settings.explanation_file),
      closing_pending(settings.closing_file),
      current_question(settings.first_question),
      time_text(TestTimeText(settings.granted_time)),
      time_limit_seconds(TestingTimeLimit(settings).value_or(0)) {
  // Cuts or pads the copied table to one entry per question; a padded entry is 0, nothing to show.
  explanation_pending.resize(static_cast<std::size_t>(answers.count()), 0);
}

const std::string& TestState::TakeSectionName(const TestSettings& settings, int question) {
  // A null section leaves the kept name alone. The reference returned is to that member, so a
  // later call can change its text.
  if (const Section* section = SectionOf(settings, question)) kept_section_name_ = section->name;
  return kept_section_name_;
}

}  // namespace engine
