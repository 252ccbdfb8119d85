#include "engine/questions.h"

namespace engine {
namespace {

bool InAny(const std::vector<QuestionRange>& ranges, int question) {
  for (const QuestionRange& r : ranges) {
    if (r.Contains(question)) return true;
  }
  return false;
}

// The largest whole number not above a / b, for b > 0.
int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

const std::string& Questions::section_name(int question) {
  for (const Section& s : settings_.sections) {
    if (question <= s.last_question) {
      state_.last_section_name = s.name;
      break;
    }
  }
  return state_.last_section_name;
}

int Questions::last_of_section(int question) const {
  for (const Section& s : settings_.sections) {
    if (question <= s.last_question) return s.last_question;
  }
  return question;
}

bool Questions::four_choice(int question) const {
  return InAny(settings_.four_choice, question);
}

bool Questions::math(int question) const {
  return InAny(settings_.math, question);
}

bool Questions::accepts(int question, char key) const {
  if (key == 'P') return true;
  if (key >= 'A' && key <= 'D') return true;
  return key == 'E' && !four_choice(question);
}

char Questions::correct_answer(int question) const {
  const int i = settings_.index(question);
  if (i < 0 || i >= static_cast<int>(settings_.answer_key.size())) return ' ';
  return settings_.answer_key[static_cast<std::size_t>(i)];
}

int Questions::time_allowance(int question) const {
  const int i = settings_.index(question);
  if (i < 0 || i >= static_cast<int>(settings_.time_allowance.size())) return 0;
  return settings_.time_allowance[static_cast<std::size_t>(i)];
}

int Questions::group_of(int question) const {
  const int size = settings_.group_size > 0 ? settings_.group_size : 1;
  return FloorDiv(question - settings_.first_question, size);
}

int Questions::position_in_group(int question) const {
  const int size = settings_.group_size > 0 ? settings_.group_size : 1;
  return question - settings_.first_question - size * group_of(question) + 1;
}

}  // namespace engine
