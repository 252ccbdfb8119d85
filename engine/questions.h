#pragma once

#include <string>

#include "engine/test_settings.h"
#include "engine/test_state.h"

namespace engine {

// What the settings say about one question: its section, its group file, the answers it takes.
class Questions {
 public:
  Questions(const TestSettings& settings, TestState& state) : settings_(settings), state_(state) {}

  // The name of the section the question lies in; past the last section, the name given last.
  const std::string& section_name(int question);
  // The last question of the question's section (the question itself past the last section).
  int last_of_section(int question) const;

  bool four_choice(int question) const;
  bool math(int question) const;
  // "P", "A" to "D", and "E" unless the question has four choices.
  bool accepts(int question, char key) const;
  // The key's letter, or a blank for a question the key does not reach.
  char correct_answer(int question) const;
  int time_allowance(int question) const;

  // The question bank file that holds the question, counted from 0, and its place there (1 on).
  int group_of(int question) const;
  int position_in_group(int question) const;
  // The number the screens show for the question.
  int shown_number(int question) const { return question - settings_.first_question + 1; }

 private:
  const TestSettings& settings_;
  TestState& state_;
};

}  // namespace engine
