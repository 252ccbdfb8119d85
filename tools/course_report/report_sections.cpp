#include "tools/course_report/report_sections.h"

#include "analysis/sections/sections.h"

namespace course_report {

const std::array<ReportSection, kSectionCount>& ReportSections() {
  static const std::array<ReportSection, kSectionCount> kSections{{
      {"Verbal", "MARSOV", &analysis::sections::Verbal()},
      {"Math", "MARSOM", &analysis::sections::Math()},
      {"TSWE", "MARSOT", &analysis::sections::Tswe()},
  }};
  return kSections;
}

int TestQuestionCount() {
  const analysis::SectionData& last = *ReportSections().back().data;
  return last.TestNumber(last.question_count());
}

}  // namespace course_report
