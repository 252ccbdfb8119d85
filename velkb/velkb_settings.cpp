#include "velkb/velkb_settings.h"

#include <vector>

#include "program/program_names.h"

namespace velkb {
namespace {

constexpr int kQuestions = course::kQuestionCount;

struct AllowanceBlock {
  int first;
  int last;
  int seconds;
};

constexpr AllowanceBlock kAllowances[] = {
    {1, 15, 25},  {16, 20, 30}, {21, 30, 60}, {31, 35, 30},
    {36, 45, 40}, {46, 65, 70}, {66, 75, 35}, {76, 100, 45},
};

struct ExplanationEntry {
  int question;
  int file;
};

// MESS1B5 serves two questions; each shows it once.
constexpr ExplanationEntry kExplanations[] = {
    {1, 9}, {16, 5}, {21, 7}, {31, 5}, {36, 10}, {46, 21}, {66, 22}, {76, 31}, {94, 32},
};

}  // namespace

engine::TestSettings VelkbSettings() {
  engine::TestSettings s;
  s.module_code = course::kDiagnosticModule;
  s.bank_prefix = course::kDiagnosticTest;
  s.title = "Diagnostic Test ";
  s.page_title_column = 25;
  s.page_title = " " + s.title;
  s.first_question = 1;
  s.last_question = kQuestions;
  s.group_size = 5;
  for (const course::Section& section : course::kSections) {
    s.sections.push_back({section.last_question, section.name});
  }
  s.four_choice = {{66, 75}};
  s.math = {{course::kMath.first_question, course::kMath.last_question}};
  s.answer_key = course::kAnswerKey;

  s.time_allowance.assign(kQuestions, 0);
  for (const AllowanceBlock& block : kAllowances) {
    for (int q = block.first; q <= block.last; ++q) s.time_allowance[s.index(q)] = block.seconds;
  }
  s.explanation_file.assign(kQuestions, 0);
  for (const ExplanationEntry& entry : kExplanations) {
    s.explanation_file[s.index(entry.question)] = entry.file;
  }

  s.closing_file = 0;
  s.max_explanation_screens = 10;
  s.time_limit_minutes = 60;
  s.time_limit_ends_run = true;
  s.header_column = 51;
  s.header_form = engine::HeaderForm::kSectionName;
  s.number_echo = engine::NumberEcho::kDigitAtColumn77;
  s.main_menu_at_end = program::kMainMenu;
  return s;
}

}  // namespace velkb
