/*
 * Builds once, on the first call, the table that pairs each course section with its data set, and
 * reads the length of the whole test off the table's last entry.
 */
#include "tools/course_report/report_sections.h"

#include "analysis/sections/sections.h"

namespace course_report {

const std::array<ReportSection, kSectionCount>& ReportSections() {
  static const std::array<ReportSection, kSectionCount> kSections = [] {
    std::array<ReportSection, kSectionCount> sections;
    for (int s = 0; s < kSectionCount; ++s) {
      const course::Section& section = course::kSections[s];
      // Entry s follows course::kSections[s], so one section index serves both tables.
      sections[s] = {section.name, section.program, &analysis::sections::DataSetOf(section)};
    }
    return sections;
  }();
  return kSections;
}

int TestQuestionCount() {
  const analysis::SectionData& last = *ReportSections().back().data;
  return last.TestNumber(last.question_count());
}

}  // namespace course_report
