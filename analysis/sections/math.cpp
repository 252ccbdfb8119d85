#include <string>

#include "analysis/sections/sections.h"
#include "program/course_description.h"

namespace analysis::sections {

const SectionData& Math() {
  static const SectionData kMath{
      .title = " Score Analysis: Diagnostic, Math ",
      .title_col = 22,
      .question_offset = course::kMath.offset(),
      .answer_key = std::string(course::SectionKey(course::kMath)),
      .skill_codes = std::string(course::SectionSkillCodes(course::kMath)),
      .skill_names = {"1. Basic Operations", "2. Algebraic Operations", "3. Using Algebra",
                      "4. Fractions", "5. Decimals & Percents", "6. Verbal Problems",
                      "7. Ratio & Proportion", "8. Geometry", "9. Coordinate Geometry",
                      "10.Inequalities", "11.Data Interpretation", "12.Roots and Radicals"},
      .group_headings = {},
      .dashes_under_heads = true,
      .score =
          {.right_weight = 1800, .wrong_weight = -450, .base = 26000, .floor = 200, .ceiling = 800},
  };
  return kMath;
}

}  // namespace analysis::sections
