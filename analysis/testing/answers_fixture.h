#pragma once

#include <string>
#include <vector>

#include "analysis/section_data.h"

namespace analysis::test_support {

// The 100 lines of an answers file as the diagnostic test writes it, every question "-" (not
// answered) until set otherwise. Questions are given by their test number.
class AnswersFixture {
 public:
  AnswersFixture& Set(int test_number, std::string answer) {
    lines_[test_number - 1] = std::move(answer);
    return *this;
  }
  // The section's key letter for the question, or a letter that is not it.
  AnswersFixture& Right(const SectionData& section, int test_number) {
    return Set(test_number, std::string(1, KeyOf(section, test_number)));
  }
  AnswersFixture& Wrong(const SectionData& section, int test_number) {
    return Set(test_number, KeyOf(section, test_number) == 'A' ? "B" : "A");
  }
  // Right answers to the section's first `right` questions, then `wrong` wrong ones.
  AnswersFixture& Mix(const SectionData& section, int right, int wrong) {
    for (int i = 1; i <= right + wrong; ++i) {
      const int number = section.TestNumber(i);
      i <= right ? Right(section, number) : Wrong(section, number);
    }
    return *this;
  }

  const std::vector<std::string>& lines() const { return lines_; }
  // The section's own answers, as the engine holds them after loading.
  std::vector<std::string> SectionAnswers(const SectionData& section) const {
    return {lines_.begin() + section.question_offset,
            lines_.begin() + section.question_offset + section.question_count()};
  }
  std::string FileText() const {
    std::string text;
    for (const std::string& line : lines_) text += line + "\r\n";
    return text;
  }

 private:
  static char KeyOf(const SectionData& section, int test_number) {
    return section.KeyLetter(test_number - section.question_offset);
  }

  std::vector<std::string> lines_ = std::vector<std::string>(100, "-");
};

}  // namespace analysis::test_support
