#include "tools/course_report/student_page.h"

#include <string>
#include <vector>

#include "analysis/hundredths_text.h"
#include "analysis/skill_ranking.h"
#include "tools/course_report/markup.h"
#include "tools/course_report/report_text.h"

namespace course_report {
namespace {

std::string Cell(const std::string& text, bool number = false) {
  return std::string(number ? "<td class=\"n\">" : "<td>") + text + "</td>";
}
std::string Cell(int number) {
  return Cell(std::to_string(number), true);
}

// An answer as the page shows it: an empty line of the answers file as "(empty)".
std::string AnswerText(const std::string& answer) {
  return answer.empty() ? "(empty)" : Escaped(answer);
}

void WriteHowFar(std::ostream& out, const StudentRecord& student) {
  out << "<p>";
  if (student.answers_time)
    out << "Answers written " << DateTimeText(*student.answers_time) << ". ";
  const int furthest = student.FurthestQuestion();
  if (furthest == 0) {
    out << "No question answered or passed yet.";
  } else {
    out << "Furthest question reached: " << furthest << " of "
        << ReportSections().back().data->TestNumber(ReportSections().back().data->question_count())
        << ".";
  }
  std::vector<std::string_view> not_started;
  for (int s = 0; s < kSectionCount; ++s) {
    if (!student.sections[s].started()) not_started.push_back(ReportSections()[s].name);
  }
  if (!not_started.empty() && furthest != 0)
    out << " Not started: " << JoinedWithAnd(not_started)
        << " (left out of that section's class figures).";
  out << "</p>\n";
}

void WriteScores(std::ostream& out, const StudentRecord& student) {
  out << "<h3>Scores</h3>\n<table>\n<thead><tr><th>Section</th><th>Questions</th><th>Right</th>"
         "<th>Wrong</th><th>Omitted</th><th>Raw</th><th>Scaled</th><th>Passed</th>"
         "<th>Not reached</th></tr></thead>\n<tbody>\n";
  for (int s = 0; s < kSectionCount; ++s) {
    const analysis::SectionData& data = *ReportSections()[s].data;
    const SectionResult& result = student.sections[s];
    out << "<tr>" << Cell(Escaped(ReportSections()[s].name)) << Cell(data.question_count())
        << Cell(result.score.right) << Cell(result.score.wrong) << Cell(result.omitted(data))
        << Cell(analysis::HundredthsText(result.score.raw), true) << Cell(result.score.scaled)
        << Cell(result.passed()) << Cell(result.not_reached()) << "</tr>\n";
  }
  out << "</tbody>\n</table>\n<p class=\"note\">Right, wrong, omitted, raw and scaled as "
         "the analysis of each section shows them; omitted is passed and not reached "
         "together.</p>\n";
}

void WriteSkillAreas(std::ostream& out, const StudentRecord& student) {
  out << "<h3>Skill areas to study first</h3>\n<div class=\"area\">\n";
  for (int s = 0; s < kSectionCount; ++s) {
    const analysis::SectionData& data = *ReportSections()[s].data;
    const analysis::SectionScore& score = student.sections[s].score;
    const std::vector<int> priority = analysis::RankSkillAreas(score.area_total, score.area_right);
    std::vector<int> order(data.area_count());
    for (int a = 0; a < data.area_count(); ++a) order[priority[a] - 1] = a;
    out << "<table>\n<thead><tr><th colspan=\"4\">" << Escaped(ReportSections()[s].name)
        << (student.sections[s].started() ? "" : " (not started)")
        << "</th></tr>\n<tr><th>Priority</th><th>Skill area</th><th>Questions</th>"
           "<th>Right</th></tr></thead>\n<tbody>\n";
    for (const int a : order) {
      out << "<tr>" << Cell(priority[a]) << Cell(Escaped(data.skill_names[a]))
          << Cell(score.area_total[a]) << Cell(score.area_right[a]) << "</tr>\n";
    }
    out << "</tbody>\n</table>\n";
  }
  out << "</div>\n";
}

void WriteIncorrect(std::ostream& out, const StudentRecord& student) {
  out << "<h3>Questions answered incorrectly</h3>\n";
  std::string rows;
  for (int s = 0; s < kSectionCount; ++s) {
    const analysis::SectionData& data = *ReportSections()[s].data;
    const std::vector<std::string>& answers = student.sections[s].answers;
    for (const int number : analysis::IncorrectQuestions(data, answers)) {
      const int i = number - data.question_offset;
      rows += "<tr>" + Cell(number) + Cell(Escaped(ReportSections()[s].name)) +
              Cell(Escaped(data.skill_names[data.SkillArea(i) - 1])) +
              Cell(AnswerText(answers[i - 1])) + Cell(std::string(1, data.KeyLetter(i))) +
              "</tr>\n";
    }
  }
  if (rows.empty()) {
    out << "<p>None.</p>\n";
    return;
  }
  out << "<table>\n<thead><tr><th>Question</th><th>Section</th><th>Skill area</th>"
         "<th>Answer</th><th>Key</th></tr></thead>\n<tbody>\n"
      << rows << "</tbody>\n</table>\n";
}

std::string KindName(engine::SittingKind kind) {
  return kind == engine::SittingKind::kTesting ? "Testing Mode" : "Learning Mode";
}

// "58:07" for 3487 seconds; empty without a figure.
std::string MinutesText(const std::optional<int>& seconds) {
  if (!seconds) return "";
  const std::string rest = std::to_string(*seconds % 60);
  return std::to_string(*seconds / 60) + ":" + (rest.size() == 1 ? "0" : "") + rest;
}

void WriteSource(std::ostream& out, const StudentRecord& student) {
  out << "<p>";
  if (student.scored_sitting) {
    const Sitting& scored = student.sittings[*student.scored_sitting];
    out << "Scored on the latest Testing Mode record, begun " << Escaped(AnswersDateText(student))
        << " (time " << Escaped(scored.time) << ").";
    if (!student.changed_in_t1b.empty()) {
      out << " T1B now answers question" << (student.changed_in_t1b.size() == 1 ? " " : "s ");
      for (std::size_t i = 0; i < student.changed_in_t1b.size(); ++i)
        out << (i == 0 ? "" : ", ") << student.changed_in_t1b[i];
      out << " otherwise" << (student.learning_since ? ", changed in Learning Mode since." : ".");
    }
  } else {
    out << "Scored on T1B as the analysis programs show it"
        << (student.sittings.empty() ? " (no record of a run)." : ".");
  }
  if (student.unreadable_sittings > 0)
    out << " " << student.unreadable_sittings << " record"
        << (student.unreadable_sittings == 1 ? "" : "s") << " could not be read.";
  out << "</p>\n";
}

void WriteRuns(std::ostream& out, const StudentRecord& student) {
  if (student.sittings.empty()) return;
  out << "<h3>Runs and progress</h3>\n<table>\n<thead><tr><th>Begun</th><th>Mode</th>"
         "<th>Time</th><th>Minutes used</th><th>Ended</th><th>Furthest</th>";
  for (const ReportSection& section : ReportSections())
    out << "<th>" << Escaped(section.name) << "</th>";
  out << "</tr></thead>\n<tbody>\n";
  for (std::size_t i = 0; i < student.sittings.size(); ++i) {
    const Sitting& sitting = student.sittings[i];
    std::string began = sitting.began.substr(0, 16);
    if (began.size() > 10) began[10] = ' ';
    out << "<tr" << (student.scored_sitting == i ? " class=\"scored\"" : "") << ">"
        << "<td class=\"date\">" << Escaped(began) << "</td>" << Cell(KindName(sitting.kind))
        << Cell(Escaped(sitting.time)) << Cell(MinutesText(sitting.seconds_used), true)
        << Cell(Escaped(engine::EndingText(sitting.ending))) << Cell(sitting.furthest);
    for (int s = 0; s < kSectionCount; ++s) {
      if (sitting.kind != engine::SittingKind::kTesting) {
        out << "<td></td>";
      } else {
        out << Cell(sitting.scaled[s] ? std::to_string(*sitting.scaled[s]) : "-", true);
      }
    }
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n<p class=\"note\">Every record of a run, oldest first, with the "
         "scaled scores of each Testing Mode run (- for a section not started); the row in bold "
         "is the one scored.</p>\n";
}

}  // namespace

std::string StudentPageId(int index) {
  return "student-" + std::to_string(index);
}

void WriteStudentPage(std::ostream& out, const StudentRecord& student, int index) {
  out << "<section class=\"student\" id=\"" << StudentPageId(index) << "\">\n<h2>"
      << Escaped(student.ShownName());
  if (!student.full_name.empty())
    out << " <span class=\"account\">(" << Escaped(student.name) << ")</span>";
  out << "</h2>\n";
  WriteHowFar(out, student);
  WriteSource(out, student);
  WriteScores(out, student);
  WriteSkillAreas(out, student);
  WriteIncorrect(out, student);
  WriteRuns(out, student);
  out << "</section>\n";
}

}  // namespace course_report
