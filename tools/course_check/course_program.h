#pragma once

#include <string>
#include <vector>

#include "engine/test_settings.h"

namespace course_check {

// A program whose course files are checked, described by its own settings and tables.
struct CourseProgram {
  engine::TestSettings settings;
  int drawn_closing_page = 0;  // page of the closing file the program draws itself; 0 none

  // The programs are named like their question bank files.
  const std::string& name() const { return settings.bank_prefix; }

  bool IsFourChoice(int question) const { return InAny(settings.four_choice, question); }
  bool IsMath(int question) const { return InAny(settings.math, question); }
  char LastChoice(int question) const { return IsFourChoice(question) ? 'D' : 'E'; }
  // Whether the question's current answer can be this code: a choice the question offers, "P"
  // (passed) or "-" (not answered).
  bool CanHoldAnswer(int question, char code) const {
    return code == 'P' || code == '-' || (code >= 'A' && code <= LastChoice(question));
  }

  // The questions before which the program shows the explanation file, in order.
  std::vector<int> QuestionsShowing(int file_number) const {
    std::vector<int> questions;
    for (int q = settings.first_question; q <= settings.last_question; ++q) {
      if (settings.explanation_file.at(settings.index(q)) == file_number) questions.push_back(q);
    }
    return questions;
  }

  std::string BankFile(int group) const { return settings.bank_prefix + std::to_string(group); }
  std::string ExplanationFile(int number) const {
    return "MESS" + settings.module_code + std::to_string(number);
  }
  int GroupCount() const {
    return (settings.question_count() + settings.group_size - 1) / settings.group_size;
  }
  int FirstQuestionOf(int group) const {
    return settings.first_question + group * settings.group_size;
  }

 private:
  static bool InAny(const std::vector<engine::QuestionRange>& ranges, int question) {
    for (const auto& range : ranges) {
      if (range.Contains(question)) return true;
    }
    return false;
  }
};

}  // namespace course_check
