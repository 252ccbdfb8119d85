#include "tools/course_report/html_report.h"

#include <string>

#include "analysis/hundredths_text.h"
#include "tools/course_report/markup.h"
#include "tools/course_report/report_text.h"
#include "tools/course_report/svg_charts.h"

namespace course_report {
namespace {

constexpr char kStyle[] = R"(
body { font-family: sans-serif; margin: 1.5em; color: #222; background: #fff; }
h1 { font-size: 1.5em; margin-bottom: 0.2em; }
h2 { font-size: 1.2em; margin-top: 1.6em; border-bottom: 1px solid #bbb; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { padding: 2px 6px; border: 1px solid #ccc; }
table.students { font-size: 0.85em; }
td.date { white-space: nowrap; }
th { background: #eef2f7; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
td.problem { color: #a03020; }
.charts { display: flex; flex-wrap: wrap; gap: 1em; }
.area { display: flex; flex-wrap: wrap; gap: 1.5em; align-items: flex-start; }
p.rule { max-width: 48em; }
@media print { .charts, .area { break-inside: avoid; } }
)";

std::string Cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + text + "</td>";
}
std::string Cell(int number) {
  return Cell(std::to_string(number), true);
}

void WriteStudents(std::ostream& out, const std::vector<StudentRecord>& students) {
  out << "<h2>Students</h2>\n<table class=\"students\">\n<thead>\n<tr><th "
         "rowspan=\"2\">Student</th>"
         "<th rowspan=\"2\">Answers written</th>";
  for (const ReportSection& section : ReportSections())
    out << "<th colspan=\"5\">" << Escaped(section.name) << "</th>";
  out << "</tr>\n<tr>";
  for (int s = 0; s < kSectionCount; ++s)
    out << "<th>Right</th><th>Wrong</th><th>Omitted</th><th>Raw</th><th>Scaled</th>";
  out << "</tr>\n</thead>\n<tbody>\n";
  for (const StudentRecord& student : students) {
    out << "<tr>" << Cell(Escaped(student.name)) << "<td class=\"date\">"
        << (student.answers_time ? DateTimeText(*student.answers_time) : "") << "</td>";
    if (!student.InClassFigures()) {
      out << "<td class=\"problem\" colspan=\"" << 5 * kSectionCount << "\">"
          << Escaped(LeftOutReason(student)) << "</td></tr>\n";
      continue;
    }
    for (int s = 0; s < kSectionCount; ++s) {
      const SectionResult& result = student.sections[s];
      out << Cell(result.score.right) << Cell(result.score.wrong)
          << Cell(result.omitted(*ReportSections()[s].data))
          << Cell(analysis::HundredthsText(result.score.raw), true) << Cell(result.score.scaled);
    }
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n<p>Omitted: passed or not answered. Right, wrong, raw and scaled "
         "scores are those the analysis of each section shows.</p>\n";
}

void WriteScores(std::ostream& out, const ClassFigures& figures) {
  out << "<h2>Scaled scores of the class</h2>\n<table>\n<tr><th>Section</th><th>Lowest</th>"
         "<th>Median</th><th>Highest</th></tr>\n";
  for (int s = 0; s < kSectionCount; ++s) {
    const auto& spread = figures.sections[s].spread;
    out << "<tr>" << Cell(Escaped(ReportSections()[s].name)) << Cell(spread->lowest)
        << Cell(spread->median) << Cell(spread->highest) << "</tr>\n";
  }
  out << "</table>\n<div class=\"charts\">\n";
  for (int s = 0; s < kSectionCount; ++s)
    out << ScoreHistogramSvg(ReportSections()[s].name, figures.sections[s].histogram) << "\n";
  out << "</div>\n";
}

void WriteSkillAreas(std::ostream& out, const ClassFigures& figures) {
  out << "<h2>Skill areas to study first</h2>\n<p class=\"rule\">" << Escaped(kRankingRule)
      << " The bars show the class's share of each area's questions answered wrong or "
         "omitted.</p>\n";
  for (int s = 0; s < kSectionCount; ++s) {
    const analysis::SectionData& data = *ReportSections()[s].data;
    const auto& areas = figures.sections[s].areas_by_priority;
    out << "<h3>" << Escaped(ReportSections()[s].name) << "</h3>\n<div class=\"area\">\n"
        << "<table>\n<tr><th>Priority</th><th>Skill area</th><th>Questions</th><th>Right</th>"
           "<th>Not right</th><th>Share</th></tr>\n";
    for (const AreaStanding& area : areas) {
      out << "<tr>" << Cell(area.priority) << Cell(Escaped(data.skill_names[area.area - 1]))
          << Cell(area.total) << Cell(area.right) << Cell(area.not_right())
          << Cell(PercentText(area.not_right(), area.total), true) << "</tr>\n";
    }
    out << "</table>\n" << SkillAreaChartSvg(data, areas) << "\n</div>\n";
  }
}

void WriteMostMissed(std::ostream& out, const ClassFigures& figures) {
  out << "<h2>Questions missed by most students</h2>\n<p>Missed: " << kMissedMeaning << ".</p>\n";
  if (figures.most_missed.empty()) {
    out << "<p>No question was missed.</p>\n";
    return;
  }
  out << "<table>\n<tr><th>Question</th><th>Section</th><th>Skill area</th><th>Missed</th>"
         "<th>Share of the class</th><th>Wrong</th><th>Omitted</th></tr>\n";
  for (const MissedQuestion& q : figures.most_missed) {
    const ReportSection& section = ReportSections()[q.section];
    out << "<tr>" << Cell(q.number) << Cell(Escaped(section.name))
        << Cell(Escaped(section.data->skill_names[q.area - 1])) << Cell(q.missed())
        << Cell(PercentText(q.missed(), figures.counted_students), true) << Cell(q.wrong)
        << Cell(q.omitted) << "</tr>\n";
  }
  out << "</table>\n";
}

}  // namespace

void WriteHtmlPage(std::ostream& out, const std::vector<StudentRecord>& students,
                   const ClassFigures& figures, std::time_t made) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
         "<title>Class report</title>\n<style>"
      << kStyle << "</style>\n</head>\n<body>\n<h1>Class report</h1>\n<p>Made "
      << DateTimeText(made) << " from " << students.size() << " course folder"
      << (students.size() == 1 ? "" : "s") << ". The class figures cover the "
      << figures.counted_students << " student" << (figures.counted_students == 1 ? "" : "s");
  if (figures.left_out_students > 0)
    out << "; " << figures.left_out_students << " left out, each with the reason in the table";
  out << ".</p>\n";
  WriteStudents(out, students);
  if (figures.counted_students > 0) {
    WriteScores(out, figures);
    WriteSkillAreas(out, figures);
    WriteMostMissed(out, figures);
  }
  out << "</body>\n</html>\n";
}

}  // namespace course_report
