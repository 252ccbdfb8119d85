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
  std::optional<ScoreSpread> spread;            // none when no student is scored
  std::vector<AreaStanding> areas_by_priority;  // priority 1 first
  std::vector<ScoreBin> histogram;              // from the score floor to the ceiling
};

// A question and how many of the scored students missed it.
struct MissedQuestion {
  int number = 0;   // test question number
  int section = 0;  // index into ReportSections()
  int area = 0;
  int wrong = 0;
  int omitted = 0;
  int missed() const { return wrong + omitted; }
};

struct ClassFigures {
  int counted_students = 0;   // the students the figures cover
  int left_out_students = 0;  // no course folder, no usable answers file or no answer yet
  std::array<SectionFigures, kSectionCount> sections;
  std::vector<MissedQuestion> most_missed;  // most missed first, equal counts by number
};

// How many questions the list of the questions missed most holds at most.
inline constexpr int kMostMissedShown = 10;

// The class figures of the students in them (StudentRecord::InClassFigures). Skill areas are ranked
// by the analysis's own rule on the class's summed totals and right answers; a question no student
// missed is not listed.
ClassFigures ComputeClassFigures(const std::vector<StudentRecord>& students,
                                 int most_missed_shown = kMostMissedShown);

// The histogram's bins for a section's scores: tens of points apart for a narrow range of
// scores, fifty for a wide one.
std::vector<ScoreBin> EmptyScoreBins(const analysis::ScoreConstants& constants);

}  // namespace course_report
