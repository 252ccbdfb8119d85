#include "velka/velka_settings.h"

#include <iterator>

#include "program/course_description.h"

namespace velka {
namespace {

constexpr int kQuestions = 8;

// Letter i is the correct choice of question i.
constexpr char kAnswerKey[] = "DBCBEBCC";

// Per question, first to last: each has the allowance of the kind of test question it stands for.
constexpr int kAllowanceSeconds[kQuestions] = {25, 40, 30, 60, 70, 35, 45, 45};

// Per question: the introduction before question 1, then the directions file of each kind.
constexpr int kExplanationFile[kQuestions] = {50, 10, 5, 7, 21, 22, 31, 32};

constexpr int kClosingFile = 51;

}  // namespace

engine::TestSettings VelkaSettings() {
  engine::TestSettings s;
  s.module_code = course::kGuideModule;
  s.bank_prefix = course::kGuide;
  s.title = "User's Guide";
  s.page_title_column = 26;
  s.page_title = " " + s.title + " ";
  s.first_question = 1;
  s.last_question = kQuestions;
  s.group_size = 5;
  s.sections = {{4, ""}, {6, ""}, {8, ""}};
  s.four_choice = {{6, 6}};
  s.math = {{5, 6}};
  s.answer_key = kAnswerKey;
  s.time_allowance.assign(std::begin(kAllowanceSeconds), std::end(kAllowanceSeconds));
  s.explanation_file.assign(std::begin(kExplanationFile), std::end(kExplanationFile));
  s.closing_file = kClosingFile;
  s.max_explanation_screens = 21;
  s.time_limit_minutes = 30;
  s.time_limit_ends_run = false;  // the figure before "MINUTES LEFT" just goes on below zero
  s.header_column = 48;
  s.header_form = engine::HeaderForm::kModeName;
  s.testing_mode_name = "Testing Mode ";
  s.learning_mode_name = "Learning Mode ";
  s.number_echo = engine::NumberEcho::kNumberItemAtColumn76;
  // The guide ends by starting the main menu under its name in lower case, unlike every other
  // way to it; a launcher matches names without regard to case.
  s.main_menu_at_end = "zorin";
  return s;
}

}  // namespace velka
