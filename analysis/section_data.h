#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace analysis {

// Score figures are kept in hundredths so that weights such as -3.75 stay exact.
using Hundredths = long;

// How right and wrong answers turn into the scaled score of a section.
struct ScoreConstants {
  Hundredths right_weight = 0;
  Hundredths wrong_weight = 0;  // negative: a wrong answer lowers the raw score
  Hundredths base = 0;
  int floor = 0;
  int ceiling = 0;
};

// Everything that makes the analysis engine the analysis of one test section.
struct SectionData {
  std::string title;  // title bar text, with a blank at each end
  int title_col = 22;
  int question_offset = 0;  // answers-file items before the section's first question
  std::string answer_key;   // one capital letter per question of the section
  std::string skill_codes;  // two decimal digits per question: its skill area
  std::vector<std::string> skill_names;
  std::vector<std::string> group_headings;  // one per area, empty where no group opens; or none
  bool dashes_under_heads = false;          // a row of dashes under the column heads
  ScoreConstants score;

  int question_count() const { return static_cast<int>(answer_key.size()); }
  int area_count() const { return static_cast<int>(skill_names.size()); }
  // `question` counts from 1 within the section.
  char KeyLetter(int question) const { return answer_key[question - 1]; }
  int SkillArea(int question) const {
    return (skill_codes[2 * question - 2] - '0') * 10 + (skill_codes[2 * question - 1] - '0');
  }
  int TestNumber(int question) const { return question_offset + question; }
  std::string_view GroupHeading(int area) const {
    return group_headings.empty() ? std::string_view{} : std::string_view{group_headings[area - 1]};
  }
};

}  // namespace analysis
