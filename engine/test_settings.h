#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/test_time.h"

namespace engine {

// A run of questions numbered first to last, both included.
struct QuestionRange {
  int first = 0;
  int last = -1;
  bool Contains(int question) const { return question >= first && question <= last; }
};

struct Section {
  int last_question;
  std::string name;  // empty where the program shows no section names
};

// What the question screen's header on row 1 shows after the title.
enum class HeaderForm {
  kSectionName = 1,  // " " title ": " section name " "
  kModeName,         // " " title ": " mode name
};

// How the first digit of a typed question number is echoed on row 24.
enum class NumberEcho {
  kDigitAtColumn77 = 1,   // the digit and two blanks from column 77
  kNumberItemAtColumn76,  // a blank, the digit and a blank from column 76
};

// Everything the test engine is told about the test it runs. The engine holds no numbers of
// its own, and these settings have no defaults that stand for one program: a field left as it
// starts (empty, zero, or an enum with none of its named values) is one that UnsetFields lists.
struct TestSettings {
  std::string module_code;  // forms the answers file "T" + code and "MESS" + code + number
  std::string bank_prefix;  // question bank files: prefix + group number
  std::string title;        // title bars and the question screen's header
  // The title bar of the explanation pages (and of VELKB's menus and end screens).
  int page_title_column = 0;
  std::string page_title;
  int first_question = 0;
  int last_question = -1;
  int group_size = 0;
  std::vector<Section> sections;           // in order; a question belongs to the first whose
                                           // last question is not below it
  std::vector<QuestionRange> four_choice;  // questions that offer only A to D
  std::vector<QuestionRange> math;         // tutored with a solution and a strategy
  std::string answer_key;                  // one letter per question, first to last
  std::vector<int> time_allowance;         // seconds per question, first to last
  std::vector<int> explanation_file;       // file number shown before each question; 0 none
  int closing_file = 0;                    // shown once after the last run; 0 none
  int max_explanation_screens = 0;
  int time_limit_minutes = 0;  // for the standard time; see TestingTimeLimit
  std::optional<bool> time_limit_ends_run;
  // The time of the student at the keyboard in Testing Mode; the school grants some students
  // more than the standard time. Learning Mode always keeps the standard time.
  TestTime granted_time;
  int header_column = 0;
  HeaderForm header_form{};
  std::string testing_mode_name;   // for HeaderForm::kModeName
  std::string learning_mode_name;  // for HeaderForm::kModeName
  NumberEcho number_echo{};
  std::string main_menu_at_end;  // started when the test is over

  int question_count() const { return last_question - first_question + 1; }
  std::string answers_file() const { return "T" + module_code; }
  // Index of a question into the per-question tables (0 for the first question).
  int index(int question) const { return question - first_question; }
};

}  // namespace engine
