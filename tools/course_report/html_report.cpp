/*
 * Writes the whole class report as one HTML page to a stream, piece by piece in page order.
 * WriteHtmlPage drives it: the head with the inline style, the class summary, the students' table,
 * the class-wide part, then a page per scored student. The helpers share no state; each takes the
 * stream and data worked out beforehand and closes the tags it opened. Names, reasons and question
 * texts pass through Escaped first, as the page must stay well-formed. A student's link and page
 * meet through the one-based position in the list.
 */
#include "tools/course_report/html_report.h"

#include <string>

#include "analysis/hundredths_text.h"
#include "tools/course_report/markup.h"
#include "tools/course_report/report_text.h"
#include "tools/course_report/student_page.h"
#include "tools/course_report/svg_charts.h"

namespace course_report {
namespace {

// Goes unescaped into the style element, so it must hold no < or & (the page is to be well-formed
// XML) and no url( or @import. In print, div.keep holds a heading and its table on one sheet,
// thead repeats the column heads on each sheet of a long table, and the section rules start new
// sheets. Class names here have to match those the writers print, such as idle, keep and
// classwide.
constexpr char kStyle[] = R"(
body { font-family: sans-serif; margin: 1.5em; color: #222; background: #fff; }
h1 { font-size: 1.5em; margin-bottom: 0.2em; }
h2 { font-size: 1.2em; margin-top: 1.6em; border-bottom: 1px solid #bbb; }
h3 { font-size: 1.05em; margin: 1em 0 0.3em; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { padding: 2px 6px; border: 1px solid #ccc; }
table.students { font-size: 0.85em; }
td.date { white-space: nowrap; }
th { background: #eef2f7; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
td.problem, td.idle { color: #a03020; }
td.key { font-weight: bold; background: #e4f0e4; }
tr.scored td { font-weight: bold; }
.charts { display: flex; flex-wrap: wrap; gap: 1em; }
.area { display: flex; flex-wrap: wrap; gap: 1.5em; align-items: flex-start; }
p.rule, p.note { max-width: 48em; }
span.account { font-weight: normal; color: #555; }
section.student { margin-top: 2.5em; }
table.sidebyside td:nth-child(3n+1) { border-left: 2px solid #999; }
@media print {
  body { margin: 0; }
  h1, h2, h3 { break-after: avoid; page-break-after: avoid; }
  table, tr, svg, .charts, .area, p.note, div.keep {
    break-inside: avoid; page-break-inside: avoid; }
  table.students { break-inside: auto; page-break-inside: auto; font-size: 6.5pt; }
  table.students th, table.students td { padding: 1px 2px; }
  thead { display: table-header-group; }
  section.classwide { break-before: page; page-break-before: always; }
  section.student { break-before: page; page-break-before: always; margin-top: 0;
                    font-size: 8pt; }
  section.student h2 { margin-top: 0; }
}
)";

// The name that leads to the student's page, with the account beside a full name.
std::string NameCell(const StudentRecord& student, int index) {
  std::string name = Escaped(student.ShownName());
  if (!student.full_name.empty())
    name += " <span class=\"account\">(" + Escaped(student.name) + ")</span>";
  // Only scored students get a page from WriteHtmlPage, so a link for anyone else would lead
  // nowhere. The index is the same one-based position that WriteStudentPage receives.
  if (!student.Scored()) return Cell(name);
  return Cell("<a href=\"#" + StudentPageId(index) + "\">" + name + "</a>");
}

void WriteSummary(std::ostream& out, const ClassFigures& figures) {
  out << "<h2>Scaled scores of the class</h2>\n<table>\n<thead><tr><th>Section</th>"
         "<th>Lowest</th><th>Median</th><th>Highest</th><th>Students</th><th>Not started</th>"
         "</tr></thead>\n<tbody>\n";
  for (int s = 0; s < kSectionCount; ++s) {
    const SectionFigures& section = figures.sections[s];
    out << "<tr>" << Cell(Escaped(ReportSections()[s].name));
    // WriteHtmlPage calls this only when at least one student counts, yet a single section can
    // still be without a spread. Its row then shows three dashes, while the two counts are printed
    // all the same.
    if (section.spread) {
      out << Cell(section.spread->lowest) << Cell(section.spread->median)
          << Cell(section.spread->highest);
    } else {
      out << Cell("-", true) << Cell("-", true) << Cell("-", true);
    }
    out << Cell(section.counted_students) << Cell(section.not_started_students) << "</tr>\n";
  }
  out << "</tbody>\n</table>\n<p class=\"note\">A student who has not started a section (no "
         "answer other than &quot;-&quot; in it) is left out of that section's figures and "
         "counted under Not started.</p>\n";
}

// Where the scores come from, and the students whose time was not standard.
void WriteSources(std::ostream& out, const std::vector<StudentRecord>& students) {
  const ScoreSources sources = SourcesOf(students);
  // Without a score from a record the list of other times is left out too, not just the paragraph.
  if (sources.from_records == 0) return;
  std::string changed;
  // The separator goes before each entry but the first, which gives "Amy (...), Bo (...)"; an
  // empty string after the loop means that there is nothing to report.
  for (const ScoreSources::Note& note : sources.changed) {
    changed += (changed.empty() ? "" : ", ") + Escaped(note.student->ShownName()) + " (" +
               Escaped(note.detail) + ")";
  }
  const int from_records = sources.from_records;
  out << "<p class=\"note\">" << from_records << " student" << (from_records == 1 ? " is" : "s are")
      << " scored on the latest Testing Mode record (the diagnostic as taken); "
         "<code>--current</code> scores T1B as the analysis programs show it.";
  if (!changed.empty())
    out << " T1B now differs from that record, questions changed: " << changed << ".";
  out << "</p>\n";
  if (sources.other_time.empty()) return;
  out << "<h3>Time other than standard</h3>\n<ul class=\"times\">\n";
  for (const ScoreSources::Note& note : sources.other_time) {
    out << "<li>" << Escaped(note.student->ShownName()) << ": " << Escaped(note.detail)
        << "</li>\n";
  }
  out << "</ul>\n";
}

void WriteProgress(std::ostream& out, const SittingProgress& progress) {
  if (progress.students == 0) return;
  out << "<h2>Progress</h2>\n<table>\n<thead><tr><th rowspan=\"2\">Section</th><th "
         "colspan=\"3\">First Testing Mode record</th><th colspan=\"3\">Latest Testing Mode "
         "record</th></tr>\n<tr><th>Lowest</th><th>Median</th><th>Highest</th><th>Lowest</th>"
         "<th>Median</th><th>Highest</th></tr></thead>\n<tbody>\n";
  // Returns three cells with or without a value, to fill the three columns under each heading: a
  // row is the section name and 3 + 3 cells.
  const auto spread = [](const std::optional<ScoreSpread>& s) {
    if (!s) return Cell("-", true) + Cell("-", true) + Cell("-", true);
    return Cell(s->lowest) + Cell(s->median) + Cell(s->highest);
  };
  for (int s = 0; s < kSectionCount; ++s) {
    out << "<tr>" << Cell(Escaped(ReportSections()[s].name)) << spread(progress.first[s])
        << spread(progress.latest[s]) << "</tr>\n";
  }
  out << "</tbody>\n</table>\n<p class=\"note\">Over the " << progress.students << " student"
      << (progress.students == 1 ? "" : "s")
      << " with a Testing Mode record whose run gave answers; a section counts where the record "
         "answers it.</p>\n";
}

// The header has two rows: four columns span both, and each section's name spans its six columns
// of the second row. With three sections every body row has to fill 4 + 6 * 3 = 22 columns.
void WriteStudents(std::ostream& out, const std::vector<StudentRecord>& students) {
  out << "<h2>Students</h2>\n<table class=\"students\">\n<thead>\n<tr><th "
         "rowspan=\"2\">Student</th><th rowspan=\"2\">Answers written</th>"
         "<th rowspan=\"2\">Furthest question</th><th rowspan=\"2\">Time</th>";
  for (const ReportSection& section : ReportSections())
    out << "<th colspan=\"6\">" << Escaped(section.name) << "</th>";
  out << "</tr>\n<tr>";
  for (int s = 0; s < kSectionCount; ++s)
    out << "<th>Right</th><th>Wrong</th><th>Passed</th><th>Not reached</th><th>Raw</th>"
           "<th>Scaled</th>";
  out << "</tr>\n</thead>\n<tbody>\n";
  for (std::size_t i = 0; i < students.size(); ++i) {
    const StudentRecord& student = students[i];
    out << "<tr>" << NameCell(student, static_cast<int>(i) + 1) << "<td class=\"date\">"
        << Escaped(AnswersDateText(student)) << "</td>";
    // Two different tests are at work in a row: Scored() inside NameCell for the link,
    // InClassFigures() here for figures or reason. The reason fills all that follows name and
    // date, 2 + 6 * 3 = 20 columns.
    if (!student.InClassFigures()) {
      out << "<td class=\"problem\" colspan=\"" << 2 + 6 * kSectionCount << "\">"
          << Escaped(LeftOutReason(student)) << "</td></tr>\n";
      continue;
    }
    out << Cell(student.FurthestQuestion()) << Cell(Escaped(TimeOfScores(student)));
    for (int s = 0; s < kSectionCount; ++s) {
      const SectionResult& result = student.sections[s];
      // One cell across six columns keeps the next section under its own heading; zeros here would
      // look like a result.
      if (!result.started()) {
        out << "<td class=\"idle\" colspan=\"6\">not started</td>";
        continue;
      }
      out << Cell(result.score.right) << Cell(result.score.wrong) << Cell(result.passed())
          << Cell(result.not_reached()) << Cell(analysis::HundredthsText(result.score.raw), true)
          << Cell(result.score.scaled);
    }
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n<p class=\"note\">Passed: &quot;P&quot;; not reached: no answer "
         "and not passed (&quot;-&quot;). Right, wrong, raw and scaled scores are those the "
         "analysis of each section shows. Each name leads to the student's own page. Answers: "
         "the time of the Testing Mode record scored, else when T1B was last written.</p>\n";
  WriteSources(out, students);
}

// The charts div lets the pictures flow side by side and, in print, asks the browser not to split
// them between sheets.
void WriteHistograms(std::ostream& out, const ClassFigures& figures) {
  out << "<div class=\"charts\">\n";
  for (int s = 0; s < kSectionCount; ++s)
    out << ScoreHistogramSvg(ReportSections()[s].name, figures.sections[s].histogram) << "\n";
  out << "</div>\n";
}

void WriteSkillAreas(std::ostream& out, const ClassFigures& figures) {
  // The heading and its rule stay on the sheet of the first table.
  out << "<div class=\"keep\">\n<h2>Skill areas to study first</h2>\n<p class=\"rule\">"
      << Escaped(kRankingRule)
      << " The bars show the class's share of each area's questions answered wrong or "
         "omitted.</p>\n";
  for (int s = 0; s < kSectionCount; ++s) {
    const analysis::SectionData& data = *ReportSections()[s].data;
    const auto& areas = figures.sections[s].areas_by_priority;
    // The first section uses the keep div opened with the main heading, later ones open their own.
    // Each pass closes two divs, area and keep, so the tags balance for every section.
    out << (s == 0 ? "" : "<div class=\"keep\">\n") << "<h3>" << Escaped(ReportSections()[s].name)
        << "</h3>\n<div class=\"area\">\n"
        << "<table>\n<thead><tr><th>Priority</th><th>Skill area</th><th>Questions</th>"
           "<th>Right</th><th>Not right</th><th>Share</th></tr></thead>\n<tbody>\n";
    for (const AreaStanding& area : areas) {
      // Area numbers start at 1 and skill_names at 0, so area 1 is named by skill_names[0].
      out << "<tr>" << Cell(area.priority) << Cell(Escaped(data.skill_names[area.area - 1]))
          << Cell(area.total) << Cell(area.right) << Cell(area.not_right())
          << Cell(PercentText(area.not_right(), area.total), true) << "</tr>\n";
    }
    out << "</tbody>\n</table>\n" << SkillAreaChartSvg(data, areas) << "\n</div>\n</div>\n";
  }
}

// Writes two tables over the same questions in the same order: first how often each was missed,
// then which choices were picked.
void WriteMostMissed(std::ostream& out, const ClassFigures& figures,
                     const std::map<int, std::string>& texts) {
  out << "<div class=\"keep\">\n<h2>Questions missed most</h2>\n<p class=\"rule\">"
      << Escaped(MostMissedRule(figures.answered_floor)) << "</p>\n";
  // The keep div is already open here, so this early return has to close it itself.
  if (figures.most_missed.empty()) {
    out << "<p>No question was answered wrong by enough students to rank.</p>\n</div>\n";
    return;
  }
  out << "<table>\n<thead><tr><th>Question</th><th>Section</th><th>Skill area</th>"
         "<th>Answered</th><th>Wrong</th><th>Share wrong</th><th>Passed</th>"
         "<th>Not reached</th></tr></thead>\n<tbody>\n";
  for (const MissedQuestion& q : figures.most_missed) {
    const ReportSection& section = ReportSections()[q.section];
    out << "<tr>" << Cell(q.number) << Cell(Escaped(section.name))
        << Cell(Escaped(section.data->skill_names[q.area - 1])) << Cell(q.answered())
        << Cell(q.wrong) << Cell(PercentText(q.wrong, q.answered()), true) << Cell(q.passed)
        << Cell(q.not_reached) << "</tr>\n";
  }
  out << "</tbody>\n</table>\n</div>\n";

  out << "<div class=\"keep\">\n<h3>Item analysis</h3>\n<table "
         "class=\"items\">\n<thead><tr><th>Question</th>"
         "<th>Text (first line)</th><th>Key</th>";
  for (const char letter : std::string_view("ABCDE")) out << "<th>" << letter << "</th>";
  out << "<th>Other</th><th>Passed</th><th>Not reached</th></tr></thead>\n<tbody>\n";
  for (const MissedQuestion& q : figures.most_missed) {
    // A lookup with find, as the map is const and may lack a number; such a question gets an empty
    // text cell.
    const auto text = texts.find(q.number);
    out << "<tr>" << Cell(q.number) << Cell(text == texts.end() ? "" : Escaped(text->second))
        << Cell(std::string(1, q.key));
    // Column c stands for the letter 'A' + c, so c = 2 is C and is marked when the key is 'C'. A
    // question with four choices leaves column E (c = 4) blank, which tells a choice that does not
    // exist from one that nobody picked and that shows 0.
    for (int c = 0; c < 5; ++c) {
      if (c >= ChoiceCount(q.number)) {
        out << "<td></td>";
      } else {
        out << "<td class=\"n" << ('A' + c == q.key ? " key" : "") << "\">" << q.choices[c]
            << "</td>";
      }
    }
    out << Cell(q.other) << Cell(q.passed) << Cell(q.not_reached) << "</tr>\n";
  }
  out << "</tbody>\n</table>\n<p class=\"note\">How many students picked each choice; other: "
         "an answer that is no choice (an empty line, a lower-case letter). A blank cell: the "
         "question has no such choice.</p>\n</div>\n";
}

}  // namespace

void WriteHtmlPage(std::ostream& out, const std::vector<StudentRecord>& students,
                   const ClassFigures& figures, std::time_t made,
                   const std::map<int, std::string>& texts) {
  // The sentence is left open at the end, so that the count of students left out can follow before
  // the full stop.
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
         "<title>Class report</title>\n<style>"
      << kStyle << "</style>\n</head>\n<body>\n<h1>Class report</h1>\n<p>Made "
      << DateTimeText(made) << " from " << students.size() << " course folder"
      << (students.size() == 1 ? "" : "s") << ". The class figures cover the "
      << figures.counted_students << " student" << (figures.counted_students == 1 ? "" : "s");
  if (figures.left_out_students > 0)
    out << "; " << figures.left_out_students << " left out, each with the reason in the table";
  out << ".</p>\n";
  // With nobody in the class figures the page shrinks to the heading, the students' table and the
  // pages of any scored students.
  if (figures.counted_students > 0) WriteSummary(out, figures);
  WriteStudents(out, students);
  if (figures.counted_students > 0) {
    out << "<section class=\"classwide\">\n";
    WriteHistograms(out, figures);
    WriteSkillAreas(out, figures);
    WriteMostMissed(out, figures, texts);
    WriteProgress(out, figures.progress);
    out << "</section>\n";
  }
  // The number i + 1 must be the one WriteStudents passes to NameCell. Unscored students keep
  // their place in the count: if the third of five has no scores, the pages are numbered 1, 2, 4
  // and 5.
  for (std::size_t i = 0; i < students.size(); ++i) {
    if (students[i].Scored()) WriteStudentPage(out, students[i], static_cast<int>(i) + 1);
  }
  out << "</body>\n</html>\n";
}

}  // namespace course_report
