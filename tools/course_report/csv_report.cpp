/*
 * Turns the list of student records into two comma-separated tables, one of scores and one of
 * single answers. Both writers print a header row, then one row per student in the order given,
 * and a student without scores gets empty fields rather than a shorter row. ReportSections() fixes
 * the order of the sections in header and rows alike, and the same index picks the student's
 * result for that section. Names, folders and reasons go through TextField; numbers are written
 * bare.
 */
#include "tools/course_report/csv_report.h"

#include <cctype>
#include <string>

#include "analysis/hundredths_text.h"
#include "tools/course_report/report_text.h"

namespace course_report {
namespace {

// The apostrophe goes in before the quoting, so it ends up inside the quotes: =1,2 becomes '=1,2
// and then "'=1,2".
std::string TextField(const std::string& raw_text) {
  std::string text = ShownText(raw_text);
  if (!text.empty() && std::string_view("=+-@").find(text.front()) != std::string_view::npos)
    text.insert(0, 1, '\'');
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The codes the test writes stand as they are ("-" is no formula); anything else is a text.
std::string AnswerField(const std::string& answer) {
  // The size test comes first, so answer[0] is not read for an empty answer. Without this branch
  // TextField would put an apostrophe before "-".
  if (answer.size() == 1 && std::string_view("ABCDEP-").find(answer[0]) != std::string_view::npos)
    return answer;
  return TextField(answer);
}

std::string Prefix(const ReportSection& section) {
  std::string prefix;
  // std::tolower is undefined for most negative values, hence the cast to unsigned char.
  for (const char c : section.name)
    prefix += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return prefix;
}

// Must name the columns in the order WriteCsv fills them; with three sections that is 3 + 15 + 1 +
// 9 + 4 = 32.
std::string ColumnNames() {
  std::string names = "student,folder,answers_date";
  for (const ReportSection& section : ReportSections()) {
    for (const char* column : {"right", "wrong", "omitted", "raw", "scaled"})
      names += "," + Prefix(section) + "_" + column;
  }
  names += ",problem";
  for (const ReportSection& section : ReportSections()) {
    for (const char* column : {"passed", "not_reached", "started"})
      names += "," + Prefix(section) + "_" + column;
  }
  return names + ",furthest,full_name,scored_from,time";
}

}  // namespace

void WriteCsv(std::ostream& out, const std::vector<StudentRecord>& students) {
  out << ColumnNames() << "\r\n";
  for (const StudentRecord& student : students) {
    // The time of the answers scored: the record's, where the scores come from one.
    out << TextField(student.name) << "," << TextField(student.folder) << ","
        << AnswersDateText(student);
    const bool scored = student.Scored();
    for (int s = 0; s < kSectionCount; ++s) {
      const SectionResult& result = student.sections[s];
      if (!scored) {
        // Five commas stand for the five empty score fields, since each field brings its own
        // leading comma.
        out << ",,,,,";
        continue;
      }
      out << "," << result.score.right << "," << result.score.wrong << ","
          << result.omitted(*ReportSections()[s].data) << ","
          << analysis::HundredthsText(result.score.raw) << "," << result.score.scaled;
    }
    out << "," << TextField(LeftOutReason(student));
    for (const SectionResult& result : student.sections) {
      if (!scored) {
        out << ",,,";
        continue;
      }
      out << "," << result.passed() << "," << result.not_reached() << ","
          << (result.started() ? "yes" : "no");
    }
    // Furthest is 0 for a scored student without answers but empty for one without scores.
    // scored_sitting is dereferenced only when it is set.
    out << "," << (scored ? std::to_string(student.FurthestQuestion()) : "") << ","
        << TextField(student.full_name) << ","
        << (!scored                  ? ""
            : student.scored_sitting ? student.sittings[*student.scored_sitting].began
                                     : "T1B")
        << "," << (scored ? TimeOfScores(student) : "") << "\r\n";
  }
}

void WriteAnswersCsv(std::ostream& out, const std::vector<StudentRecord>& students) {
  out << "student,full_name,folder,furthest";
  for (const ReportSection& section : ReportSections()) {
    for (int i = 1; i <= section.data->question_count(); ++i)
      out << ",q" << section.data->TestNumber(i);
  }
  out << "\r\n";
  for (const StudentRecord& student : students) {
    const bool scored = student.Scored();
    out << TextField(student.name) << "," << TextField(student.full_name) << ","
        << TextField(student.folder) << ","
        << (scored ? std::to_string(student.FurthestQuestion()) : "");
    for (int s = 0; s < kSectionCount; ++s) {
      const int count = ReportSections()[s].data->question_count();
      // An unscored student still gets one empty field per question, and answers[i] is not read in
      // that case.
      for (int i = 0; i < count; ++i)
        out << "," << (scored ? AnswerField(student.sections[s].answers[i]) : "");
    }
    out << "\r\n";
  }
}

}  // namespace course_report
