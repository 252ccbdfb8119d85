#pragma once

#include <string>
#include <vector>

#include "engine/test_rules.h"
#include "engine/test_settings.h"

namespace course_check {

// A program whose course files are checked, described by its own settings and tables.
struct CourseProgram {
  engine::TestSettings settings;
  int drawn_closing_page = 0;  // page of the closing file the program draws itself; 0 none

  // The programs are named like their question bank files.
  const std::string& name() const { return settings.bank_prefix; }

  // The rules of the programs' own settings, asked of this program's.
  bool IsFourChoice(int question) const { return engine::IsFourChoice(settings, question); }
  bool IsMath(int question) const { return engine::IsMath(settings, question); }
  char LastChoice(int question) const { return engine::LastChoice(settings, question); }
  bool CanHoldAnswer(int question, char code) const {
    return engine::CanHoldAnswer(settings, question, code);
  }
  std::vector<int> QuestionsShowing(int file_number) const {
    return engine::QuestionsShowing(settings, file_number);
  }
  std::string BankFile(int group) const { return engine::BankFileName(settings, group); }
  std::string ExplanationFile(int number) const {
    return engine::ExplanationFileName(settings, number);
  }
  int GroupCount() const { return engine::GroupCount(settings); }
  int FirstQuestionOf(int group) const { return engine::FirstQuestionOf(settings, group); }
};

}  // namespace course_check
