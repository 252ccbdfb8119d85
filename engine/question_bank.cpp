#include "engine/question_bank.h"

namespace engine {
namespace {
const std::string kNoLine;
}

const std::string& QuestionBank::line(int position, int line_number) const {
  if (position < 1 || position > group_size_ || line_number < 1 || line_number > record::kLines) {
    return kNoLine;
  }
  return lines_[static_cast<std::size_t>((position - 1) * record::kLines + line_number - 1)];
}

void QuestionBank::set_line(int position, int line_number, std::string text) {
  if (position < 1 || position > group_size_ || line_number < 1 || line_number > record::kLines) {
    return;
  }
  lines_[static_cast<std::size_t>((position - 1) * record::kLines + line_number - 1)] =
      std::move(text);
}

}  // namespace engine
