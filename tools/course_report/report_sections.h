#pragma once

#include <array>
#include <string_view>

#include "analysis/section_data.h"
#include "program/course_description.h"

namespace course_report {

// A section of the test as the report names it, with the data set its analysis program scores.
struct ReportSection {
  std::string_view name;     // "Verbal", "Math", "TSWE"
  std::string_view program;  // the analysis program that shows it
  const analysis::SectionData* data;
};

inline constexpr int kSectionCount = course::kSectionCount;

// The course's sections in test order.
const std::array<ReportSection, kSectionCount>& ReportSections();

// The questions of the whole test: the last section's last test number.
int TestQuestionCount();

}  // namespace course_report
