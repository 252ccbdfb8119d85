#include "analysis/answer_class.h"

namespace analysis {

AnswerClass Classify(std::string_view answer, char key_letter) {
  if (answer == std::string_view(&key_letter, 1)) return AnswerClass::kRight;
  if (answer == "P" || answer == "-") return AnswerClass::kSkipped;
  return AnswerClass::kWrong;
}

}  // namespace analysis
