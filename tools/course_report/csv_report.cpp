#include "tools/course_report/csv_report.h"

#include <cctype>
#include <string>

#include "analysis/hundredths_text.h"
#include "tools/course_report/report_text.h"

namespace course_report {
namespace {

std::string TextField(const std::string& raw_text) {
  std::string text = ShownText(raw_text);
  if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
    text.insert(0, 1, '\'');
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string ColumnNames() {
  std::string names = "student,folder,answers_date";
  for (const ReportSection& section : ReportSections()) {
    std::string prefix;
    for (const char c : section.name)
      prefix += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* column : {"right", "wrong", "omitted", "raw", "scaled"})
      names += "," + prefix + "_" + column;
  }
  return names + ",problem";
}

}  // namespace

void WriteCsv(std::ostream& out, const std::vector<StudentRecord>& students) {
  out << ColumnNames() << "\r\n";
  for (const StudentRecord& student : students) {
    out << TextField(student.name) << "," << TextField(student.folder) << ","
        << (student.answers_time ? DateTimeText(*student.answers_time) : "");
    const bool scored = student.Scored();
    for (int s = 0; s < kSectionCount; ++s) {
      const SectionResult& result = student.sections[s];
      if (!scored) {
        out << ",,,,,";
        continue;
      }
      out << "," << result.score.right << "," << result.score.wrong << ","
          << result.omitted(*ReportSections()[s].data) << ","
          << analysis::HundredthsText(result.score.raw) << "," << result.score.scaled;
    }
    out << "," << TextField(LeftOutReason(student)) << "\r\n";
  }
}

}  // namespace course_report
