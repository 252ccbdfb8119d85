/*
 * Writes one student's section of the HTML report: how far the student got, which answers were
 * scored, the scores, the skill areas to study, the questions answered wrong and the runs on
 * record. WriteStudentPage hands one MarkupText to the writers in that order, and each appends a
 * complete block, so none depends on markup left open by another. They read the StudentRecord
 * without changing it, so it must already have been read and had its sittings applied. The tables
 * share the section order of ReportSections, whose index also selects the student's results and
 * the escaped names.
 */
#include "tools/course_report/student_page.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/hundredths_text.h"
#include "analysis/skill_ranking.h"
#include "tools/course_report/markup.h"
#include "tools/course_report/report_text.h"

namespace course_report {
namespace {

// The sections' and the skill areas' names, escaped once for all the pages.
struct EscapedNames {
  std::array<std::string, kSectionCount> sections;
  std::array<std::vector<std::string>, kSectionCount> areas;
};

// Built on the first call and kept for the life of the program, so the references handed out stay
// valid. The names are already escaped and must not be escaped again where they are written.
const EscapedNames& Names() {
  static const EscapedNames names = [] {
    EscapedNames made;
    for (int s = 0; s < kSectionCount; ++s) {
      made.sections[s] = Escaped(ReportSections()[s].name);
      for (const std::string& name : ReportSections()[s].data->skill_names)
        made.areas[s].push_back(Escaped(name));
    }
    return made;
  }();
  return names;
}

// An answer as the page shows it: an empty line of the answers file as "(empty)".
std::string AnswerText(const std::string& answer) {
  return answer.empty() ? "(empty)" : Escaped(answer);
}

void WriteHowFar(MarkupText& out, const StudentRecord& student) {
  out << "<p>";
  // The blank case is tested first because the time of a blank file is that of a copy or an erase,
  // and showing it as the time of answers given would mislead.
  if (student.answers_blank)
    out << "T1B holds no answer now (a fresh or erased answers file). ";
  else if (student.answers_time)
    out << "Answers written " << DateTimeText(*student.answers_time) << ". ";
  const int furthest = student.FurthestQuestion();
  if (furthest == 0) {
    out << "No question answered or passed yet.";
  } else {
    out << "Furthest question reached: " << furthest << " of " << TestQuestionCount() << ".";
  }
  std::vector<std::string_view> not_started;
  for (int s = 0; s < kSectionCount; ++s) {
    if (!student.sections[s].started()) not_started.push_back(ReportSections()[s].name);
  }
  // With nothing reached at all the sentence above has said enough, so the list of sections not
  // started is left out.
  if (!not_started.empty() && furthest != 0)
    out << " Not started: " << JoinedWithAnd(not_started)
        << " (left out of that section's class figures).";
  out << "</p>\n";
}

void WriteScores(MarkupText& out, const StudentRecord& student) {
  out << "<div "
         "class=\"keep\">\n<h3>Scores</h3>\n<table>\n<thead><tr><th>Section</th><th>Questions</"
         "th><th>Right</th>"
         "<th>Wrong</th><th>Omitted</th><th>Raw</th><th>Scaled</th><th>Passed</th>"
         "<th>Not reached</th></tr></thead>\n<tbody>\n";
  for (int s = 0; s < kSectionCount; ++s) {
    const analysis::SectionData& data = *ReportSections()[s].data;
    const SectionResult& result = student.sections[s];
    out << "<tr>";
    out.AddCell(Names().sections[s]);
    // Omitted takes the section data as an argument because it is worked out against the number of
    // questions, unlike right and wrong, which the score already holds.
    for (const int number :
         {data.question_count(), result.score.right, result.score.wrong, result.omitted(data)})
      out.AddCell(number);
    // The raw score is handed over as text in hundredths; the true gives this text cell the number
    // style that integer cells get by themselves.
    out.AddCell(analysis::HundredthsText(result.score.raw), true);
    for (const int number : {result.score.scaled, result.passed(), result.not_reached()})
      out.AddCell(number);
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n<p class=\"note\">Right, wrong, omitted, raw and scaled as "
         "the analysis of each section shows them; omitted is passed and not reached "
         "together.</p>\n</div>\n";
}

// One row per priority, the three sections side by side, so that the page stays narrow.
void WriteSkillAreas(MarkupText& out, const StudentRecord& student) {
  out << "<div class=\"keep\">\n<h3>Skill areas to study first</h3>\n<table "
         "class=\"sidebyside\">\n<thead><tr><th "
         "rowspan=\"2\">Priority</th>";
  std::array<std::vector<int>, kSectionCount> order;  // area indexes in priority order
  int rows = 0;
  for (int s = 0; s < kSectionCount; ++s) {
    const analysis::SectionData& data = *ReportSections()[s].data;
    const SectionMarks& score = student.sections[s].score;
    // Gives each area its priority, counted from 1 and indexed by area.
    const std::vector<int> priority = analysis::RankSkillAreas(score.AreaTotals(data.area_count()),
                                                               score.AreaRights(data.area_count()));
    order[s].resize(data.area_count());
    // Turns priority by area into area by priority, so that rows can be written in order.
    // Priorities 2, 3, 1 for areas 0, 1, 2 give the order 2, 0, 1. This needs each priority from 1
    // to the number of areas exactly once, which holds because equal counts are settled by the
    // area number.
    for (int a = 0; a < data.area_count(); ++a) order[s][priority[a] - 1] = a;
    // The section with the most areas sets the number of rows.
    rows = std::max(rows, data.area_count());
    out << "<th colspan=\"3\">" << Names().sections[s]
        << (student.sections[s].started() ? "" : " (not started)") << "</th>";
  }
  out << "</tr>\n<tr>";
  for (int s = 0; s < kSectionCount; ++s)
    out << "<th>Skill area</th><th>Questions</th><th>Right</th>";
  out << "</tr></thead>\n<tbody>\n";
  for (int r = 0; r < rows; ++r) {
    out << "<tr>";
    out.AddCell(r + 1);
    for (int s = 0; s < kSectionCount; ++s) {
      // A section that has run out of areas still gets its three empty cells; without them the
      // next section's cells would slide to the left under the wrong heading.
      if (r >= static_cast<int>(order[s].size())) {
        out << "<td></td><td></td><td></td>";
        continue;
      }
      const int a = order[s][r];
      const SectionMarks& score = student.sections[s].score;
      out.AddCell(Names().areas[s][a]);
      out.AddCell(score.area_total[a]);
      out.AddCell(score.area_right[a]);
    }
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n</div>\n";
}

// The sections side by side: each question answered wrong, the answer given and the key.
void WriteIncorrect(MarkupText& out, const StudentRecord& student) {
  out << "<div class=\"keep\">\n<h3>Questions answered incorrectly</h3>\n";
  std::array<std::vector<int>, kSectionCount> wrong;
  std::size_t rows = 0;
  for (int s = 0; s < kSectionCount; ++s) {
    // These are question numbers in the whole test, not within the section, and are shown as they
    // stand.
    wrong[s] = analysis::IncorrectQuestions(*ReportSections()[s].data, student.sections[s].answers);
    rows = std::max(rows, wrong[s].size());
  }
  // The block is closed here as well, since the early return skips the closing tags at the end.
  if (rows == 0) {
    out << "<p>None.</p>\n</div>\n";
    return;
  }
  out << "<table class=\"sidebyside\">\n<thead><tr>";
  for (const std::string& name : Names().sections) out << "<th colspan=\"3\">" << name << "</th>";
  out << "</tr>\n<tr>";
  for (int s = 0; s < kSectionCount; ++s) out << "<th>Question</th><th>Answer</th><th>Key</th>";
  out << "</tr></thead>\n<tbody>\n";
  for (std::size_t r = 0; r < rows; ++r) {
    out << "<tr>";
    for (int s = 0; s < kSectionCount; ++s) {
      if (r >= wrong[s].size()) {
        out << "<td></td><td></td><td></td>";
        continue;
      }
      const analysis::SectionData& data = *ReportSections()[s].data;
      // Goes back from the test number to the question's place in its section, counted from 1.
      // With an offset of 45, test number 47 is question 2, whose answer stands at index 1 while
      // KeyLetter takes the 2 itself.
      const int i = wrong[s][r] - data.question_offset;
      out.AddCell(wrong[s][r]);
      out.AddCell(AnswerText(student.sections[s].answers[i - 1]));
      const char key = data.KeyLetter(i);
      // The key is a single character without a terminator, so the view is given its length of 1.
      out.AddCell(std::string_view(&key, 1));
    }
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n</div>\n";
}

std::string KindName(engine::SittingKind kind) {
  return kind == engine::SittingKind::kTesting ? "Testing Mode" : "Learning Mode";
}

// "58:07" for 3487 seconds; empty without a figure.
std::string MinutesText(const std::optional<int>& seconds) {
  if (!seconds) return "";
  // The seconds need a leading zero below ten: 3487 is 58 minutes and 7 seconds, written "58:07".
  // Minutes are not carried into hours, so 3700 gives "61:40".
  const std::string rest = std::to_string(*seconds % 60);
  return std::to_string(*seconds / 60) + ":" + (rest.size() == 1 ? "0" : "") + rest;
}

// Tells the reader where the scores come from. A scored record is named with its start and time
// allowed, followed by any later runs passed over and any differences from T1B; without one, T1B
// is named as the source. The count of unreadable records is added in either case.
void WriteSource(MarkupText& out, const StudentRecord& student) {
  out << "<p>";
  if (student.scored_sitting) {
    const Sitting& scored = student.sittings[*student.scored_sitting];
    // Testing Mode runs after the scored one that gave no answer. Above zero, an earlier run was
    // preferred to them; at zero, a scored run without answers of its own means that no run had
    // any, which is the second case below.
    const int passed_over = student.unanswered_sittings_after;
    out << "Scored on the latest Testing Mode record"
        << (passed_over > 0 ? " that gave answers" : "") << ", begun "
        << Escaped(AnswersDateText(student)) << " (time " << Escaped(scored.time) << ")";
    if (passed_over > 0) {
      out << "; " << passed_over << " later Testing Mode run" << (passed_over == 1 ? "" : "s")
          << " gave no answer and " << (passed_over == 1 ? "is" : "are") << " not scored";
    } else if (!scored.gave_answers) {
      out << "; no Testing Mode run gave an answer of its own, so these are the answers it "
             "carried over";
    }
    out << ".";
    if (!student.changed_in_t1b.empty()) {
      out << " T1B now answers question" << (student.changed_in_t1b.size() == 1 ? " " : "s ");
      for (std::size_t i = 0; i < student.changed_in_t1b.size(); ++i)
        out << (i == 0 ? "" : ", ") << student.changed_in_t1b[i];
      // The cause may be empty, and then the sentence ends after "otherwise" without naming one.
      const std::string since = ChangedSinceText(student);
      out << " otherwise" << (since.empty() ? "." : ", changed " + since + " since.");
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

void WriteRuns(MarkupText& out, const StudentRecord& student) {
  if (student.sittings.empty()) return;
  out << "<div class=\"keep\">\n<h3>Runs and "
         "progress</h3>\n<table>\n<thead><tr><th>Begun</th><th>Mode</th>"
         "<th>Time</th><th>Minutes used</th><th>Ended</th><th>Furthest</th>";
  for (const std::string& name : Names().sections) out << "<th>" << name << "</th>";
  out << "</tr></thead>\n<tbody>\n";
  for (std::size_t i = 0; i < student.sittings.size(); ++i) {
    const Sitting& sitting = student.sittings[i];
    const std::string began = RecordTimeShown(sitting.began);
    // An empty scored_sitting equals no index, so no row is marked when T1B itself was scored.
    out << "<tr" << (student.scored_sitting == i ? " class=\"scored\"" : "") << ">"
        << "<td class=\"date\">" << Escaped(began) << "</td>";
    out.AddCell(KindName(sitting.kind));
    out.AddCell(Escaped(sitting.time));
    out.AddCell(MinutesText(sitting.seconds_used), true);
    out.AddCell(Escaped(engine::EndingText(sitting.ending)));
    out.AddCell(sitting.furthest);
    // Learning Mode rows stay blank in the score columns, as do Testing Mode runs without answers
    // of their own. The exception is such a run when it is the one scored: its figures are those
    // at the top of the page, so the row has to show them.
    for (int s = 0; s < kSectionCount; ++s) {
      // A Testing Mode run that gave no answer holds another's answers: none are its scores.
      if (sitting.kind != engine::SittingKind::kTesting ||
          (!sitting.gave_answers && student.scored_sitting != i)) {
        out << "<td></td>";
      } else {
        if (sitting.scaled[s]) {
          out.AddCell(*sitting.scaled[s]);
        } else {
          // A dash means that the run's scores are shown but this section was not started, whereas
          // an empty cell means that the run has no scores to show.
          out.AddCell("-", true);
        }
      }
    }
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n<p class=\"note\">Every record of a run, oldest first, with the "
         "scaled scores of each Testing Mode run that gave answers (- for a section not started); "
         "the row in bold is the one scored.</p>\n</div>\n";
}

}  // namespace

// An id must be unique within an HTML page, so each student needs a different index.
std::string StudentPageId(int index) {
  return "student-" + std::to_string(index);
}

void WriteStudentPage(std::ostream& page, const StudentRecord& student, int index) {
  MarkupText out;
  out << "<section class=\"student\" id=\"" << StudentPageId(index) << "\">\n<h2>"
      << Escaped(student.ShownName());
  // The account name follows in brackets only when a full name is known.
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
  // The section is gathered in memory and reaches the stream in one unformatted write, which
  // ignores any width or fill set on the stream.
  page.write(out.text().data(), static_cast<std::streamsize>(out.text().size()));
}

}  // namespace course_report
