#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/section_data.h"
#include "tools/course_report/class_figures.h"

namespace course_report {

// The fill of the histogram's bars and of the skill-area bars, also looked for in tests of the
// drawn page.
inline constexpr char kScoreBarColor[] = "#3b6ea8";
inline constexpr char kAreaBarColor[] = "#c8553d";

// Inline SVG: how many students scored in each bin of the section's scaled scores.
std::string ScoreHistogramSvg(std::string_view section_name, const std::vector<ScoreBin>& bins);

// Inline SVG: one bar per skill area, in priority order, as long as the class's share of the
// area's questions answered wrong or omitted.
std::string SkillAreaChartSvg(const analysis::SectionData& section,
                              const std::vector<AreaStanding>& areas);

}  // namespace course_report
