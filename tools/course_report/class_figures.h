#pragma once

#include <array>
#include <optional>
#include <vector>

#include "tools/course_report/report_sections.h"
#include "tools/course_report/student_record.h"

namespace course_report {

// Lowest, median and highest scaled score of a section; the median of an even number of
// scores is the mean of the middle two.
struct ScoreSpread {
  int lowest = 0;
  int median = 0;
  int highest = 0;
};

// A skill area's counts summed over the class, and its study priority.
struct AreaStanding {
  int area = 0;  // 1 to the section's area count
  int total = 0;
  int right = 0;
  int priority = 0;
  int not_right() const { return total - right; }
};

// Students whose scaled score lies from `low` to `high`.
struct ScoreBin {
  int low = 0;
  int high = 0;
  int students = 0;
};

struct SectionFigures {
  int counted_students = 0;           // the class's students who started the section
  int not_started_students = 0;       // in the class figures, but every answer of the section "-"
  std::optional<ScoreSpread> spread;  // none when no student is scored
  std::vector<AreaStanding> areas_by_priority;  // priority 1 first
  std::vector<ScoreBin> histogram;              // from the score floor to the ceiling
};

// A question and what the students who started its section gave for it.
struct MissedQuestion {
  int number = 0;   // test question number
  int section = 0;  // index into ReportSections()
  int area = 0;
  char key = 'A';
  int right = 0;
  int wrong = 0;
  int passed = 0;
  int not_reached = 0;
  std::array<int, 5> choices{};  // how many gave "A" to "E"; the key's count is the right ones
  int other = 0;                 // wrong answers that are no choice: lower case, empty, longer
  int answered() const { return right + wrong; }
  int omitted() const { return passed + not_reached; }
};

// The class's scaled scores in its first and in its latest Testing Mode record whose run gave an
// answer, over the students with at least one; a section counts where the record has an answer in
// it.
struct SittingProgress {
  int students = 0;
  std::array<std::optional<ScoreSpread>, kSectionCount> first;
  std::array<std::optional<ScoreSpread>, kSectionCount> latest;
};

struct ClassFigures {
  int counted_students = 0;   // the students the figures cover
  int left_out_students = 0;  // no course folder, no usable answers file or no answer yet
  std::array<SectionFigures, kSectionCount> sections;
  int answered_floor = 0;  // how many answered a question at least, for it to be ranked
  std::vector<MissedQuestion> most_missed;  // the largest share wrong first
  SittingProgress progress;
};

// How many questions the list of the questions missed most holds at most.
inline constexpr int kMostMissedShown = 10;

// How many of the class must have answered a question for it to be ranked among the questions
// missed most: five, or half the class (rounded up) in a class of fewer than ten.
int AnsweredFloor(int counted_students);

// How many choices the test question offers: 4 (A to D) or 5 (A to E).
int ChoiceCount(int question);

// The class figures of the students in them (StudentRecord::InClassFigures); a section's figures
// leave out the students who never started it. Skill areas are ranked by the analysis's own rule on
// the class's summed totals and right answers. The questions missed most are ranked by the share
// answered wrong among the students who answered them (right or wrong; passed and not reached
// left out), larger shares first, then by more students answering, then by number; a question
// fewer than AnsweredFloor students answered, or nobody answered wrong, is not ranked.
ClassFigures ComputeClassFigures(const std::vector<StudentRecord>& students,
                                 int most_missed_shown = kMostMissedShown);

// The histogram's bins for a section's scores: tens of points apart for a narrow range of
// scores, fifty for a wide one.
std::vector<ScoreBin> EmptyScoreBins(const analysis::ScoreConstants& constants);

}  // namespace course_report
