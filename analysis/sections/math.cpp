#include "analysis/sections/sections.h"

namespace analysis::sections {

const SectionData& Math() {
  static const SectionData kMath{
      .title = " Score Analysis: Diagnostic, Math ",
      .title_col = 22,
      .question_offset = 45,
      .answer_key = "DCAEBCDCABCACBEDDCCCABCBCADCCC",
      .skill_codes = "010202050708040110060609111111110604070712050811080803050202",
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
