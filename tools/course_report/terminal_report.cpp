/*
 * Writes the class report as plain text: the table of students, then score spreads, skill areas,
 * most missed questions and progress between records. WriteTerminalReport calls one function for
 * each part in that order, and stops after the headcount when no student is counted. Columns line
 * up because headings and rows are padded to the same widths by Left and Right, which measure with
 * ShownWidth instead of counting bytes. A change to a width in a row therefore needs the same
 * change in its heading.
 */
#include "tools/course_report/terminal_report.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <sstream>
#include <string>

#include "tools/course_report/report_text.h"

namespace course_report {
namespace {

constexpr int kNameWidth = 12;
constexpr int kDateWidth = 10;
constexpr int kFurthestWidth = 3;
constexpr int kCountWidth = 2;
constexpr int kScaledWidth = 3;
// Four counts, each with a blank after it, and the scaled score: 4 * 3 + 3 = 15. With its leading
// blank a section adds 16 characters to the 29 that stand before the first section.
constexpr int kBlockWidth = 4 * (kCountWidth + 1) + kScaledWidth;
// Has to stay one character wide, since Cut keeps exactly one place free for it.
constexpr char kCutMark[] = "~";

// A text right-aligned in `width` characters.
std::string Right(const std::string& text, int width) {
  // A text wider than the column comes back whole and pushes the rest of its row to the right, so
  // names of unknown length go through Cut first.
  const int pad = width - ShownWidth(text);
  return pad > 0 ? std::string(pad, ' ') + text : text;
}
std::string Left(const std::string& text, int width) {
  const int pad = width - ShownWidth(text);
  return pad > 0 ? text + std::string(pad, ' ') : text;
}
std::string Right(int number, int width) {
  return Right(std::to_string(number), width);
}

// A text centred in a row of dashes `width` long: "---- Math ----".
std::string DashedHeading(std::string_view name, int width) {
  // The name must be at least two characters shorter than `width`, as a negative count would turn
  // into a huge string length. "Math" in 15 leaves 9 dashes, 4 before and 5 after: the odd one
  // goes to the end.
  const int dashes = width - static_cast<int>(name.size()) - 2;
  const int before = dashes / 2;
  return std::string(before, '-') + " " + std::string(name) + " " +
         std::string(dashes - before, '-');
}

// The shown text cut to `width` characters, its last one the cut mark when anything is cut.
std::string Cut(const std::string& shown, int width) {
  if (ShownWidth(shown) <= width) return shown;
  std::string cut;
  int characters = 0;
  for (const char c : shown) {
    // In UTF-8 the second and later bytes of a character have the top bits 10. They are copied
    // without being counted, so a cut never falls inside a character.
    const bool starts_character = (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    // Stops at the first byte of the character that would take the mark's place: a width of 12
    // keeps 11 characters and adds the mark.
    if (starts_character && ++characters > width - 1) break;
    cut += c;
  }
  return cut + kCutMark;
}

// Breaks a text into lines of at most `width` characters at blanks.
void WriteWrapped(std::ostream& out, std::string_view text, int width) {
  // Reading word by word turns runs of blanks and line breaks in the text into single blanks.
  std::istringstream words{std::string(text)};
  std::string word;
  std::string line;
  while (words >> word) {
    // The 1 is the blank that would join the word to the line. Lengths here are bytes, so a line
    // with multi-byte characters may break earlier than its shown width requires. A word longer
    // than `width` is not split but gets a line of its own.
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      out << line << "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) out << line << "\n";
}

// The day of the answers scored: the record's, else the day T1B was last written.
std::string AnsweredDate(const StudentRecord& student) {
  // `scored_sitting` is an index into `sittings`. The first 10 characters of `began` exactly fill
  // the date column.
  if (student.scored_sitting) return student.sittings[*student.scored_sitting].began.substr(0, 10);
  return student.answers_time ? DateText(*student.answers_time) : "";
}

// Where the scores come from, who had a time other than standard, and whose T1B has changed.
void WriteSources(std::ostream& out, const std::vector<StudentRecord>& students) {
  // With no student scored from a record the whole note is dropped, including the lists of times
  // and changes.
  const ScoreSources sources = SourcesOf(students);
  if (sources.from_records == 0) return;
  // Joins the notes as "name (detail), name (detail)". No notes give an empty text, which the
  // conditions below use to leave out the paragraph.
  const auto listed = [](const std::vector<ScoreSources::Note>& notes) {
    std::string text;
    for (const ScoreSources::Note& note : notes) {
      text += (text.empty() ? "" : ", ") + ShownText(note.student->ShownName()) + " (" +
              note.detail + ")";
    }
    return text;
  };
  const int from_records = sources.from_records;
  WriteWrapped(out,
               std::to_string(from_records) + " student" + (from_records == 1 ? " is" : "s are") +
                   " scored on the latest Testing Mode record of the diagnostic as taken; "
                   "--current scores T1B as the analysis programs show it.",
               kTerminalWidth - 1);
  if (const std::string other_time = listed(sources.other_time); !other_time.empty())
    WriteWrapped(out, "* Time other than standard: " + other_time + ".", kTerminalWidth - 1);
  if (const std::string changed = listed(sources.changed); !changed.empty())
    WriteWrapped(out, "T1B differs from the record scored, questions changed: " + changed + ".",
                 kTerminalWidth - 1);
}

void WriteStudents(std::ostream& out, const std::vector<StudentRecord>& students) {
  // Both heading lines start with the same 29 characters, blank in the upper one, so that each
  // section's dashes stand over its own five columns.
  std::string groups(kNameWidth + 1 + kDateWidth + 1 + kFurthestWidth + 2, ' ');
  std::string heads = Left("Student", kNameWidth) + " " + Left("Answered", kDateWidth) + " " +
                      Right("Far", kFurthestWidth) + "  ";
  for (int s = 0; s < kSectionCount; ++s) {
    groups += " " + DashedHeading(ReportSections()[s].name, kBlockWidth);
    heads += " " + Right("R", kCountWidth) + " " + Right("W", kCountWidth) + " " +
             Right("P", kCountWidth) + " " + Right("N", kCountWidth) + " " +
             Right("SAT", kScaledWidth);
  }
  out << groups << "\n" << heads << "\n";

  bool any_not_started = false;
  for (const StudentRecord& student : students) {
    std::string line = Left(Cut(ShownText(student.ShownName()), kNameWidth), kNameWidth);
    line += " " + Left(AnsweredDate(student), kDateWidth);
    // A student outside the class figures gets the reason in place of the numbers, and the row
    // ends there.
    if (!student.InClassFigures()) {
      out << line << " " << LeftOutReason(student) << "\n";
      continue;
    }
    // The star takes one of the two blanks before the first section, so a marked row keeps its
    // columns.
    line += " " + Right(student.FurthestQuestion(), kFurthestWidth) +
            (TimeOfScores(student) == "standard" ? "  " : " *");
    for (int s = 0; s < kSectionCount; ++s) {
      const SectionResult& result = student.sections[s];
      if (!result.started()) {
        // Padded to the full block, so that the sections after it stay under their headings.
        line += " " + Left("  not started", kBlockWidth);
        any_not_started = true;
        continue;
      }
      line += " " + Right(result.score.right, kCountWidth) + " " +
              Right(result.score.wrong, kCountWidth) + " " + Right(result.passed(), kCountWidth) +
              " " + Right(result.not_reached(), kCountWidth) + " " +
              Right(result.score.scaled, kScaledWidth);
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
  }
  out << "Far the furthest question reached; R right, W wrong, P passed, N not reached\n"
         "(no answer, not passed); SAT the scaled score, as the analysis shows it.\n";
  if (any_not_started)
    out << "A section not started (no answer other than \"-\") is left out of its class\n"
           "figures.\n";
  WriteSources(out, students);
}

void WriteSpread(std::ostream& out, const ClassFigures& figures) {
  out << Left("Scaled scores", 14) << Right("Lowest", 8) << Right("Median", 8)
      << Right("Highest", 9) << Right("Students", 10) << Right("Not started", 13) << "\n";
  for (int s = 0; s < kSectionCount; ++s) {
    const SectionFigures& section = figures.sections[s];
    std::string line = Left(std::string(ReportSections()[s].name), 14);
    if (section.spread) {
      line += Right(section.spread->lowest, 8) + Right(section.spread->median, 8) +
              Right(section.spread->highest, 9);
    } else {
      // The same widths as the three numbers above, which keeps the student counts in their
      // columns.
      line += Right("-", 8) + Right("-", 8) + Right("-", 9);
    }
    out << line << Right(section.counted_students, 10) << Right(section.not_started_students, 13)
        << "\n";
  }
  out << "A student who has not started a section is left out of its figures.\n";
}

void WriteSkillAreas(std::ostream& out, const ClassFigures& figures) {
  out << "Skill areas to study first, over the whole class\n";
  WriteWrapped(out, kRankingRule, kTerminalWidth - 1);
  for (int s = 0; s < kSectionCount; ++s) {
    const analysis::SectionData& data = *ReportSections()[s].data;
    out << "\n"
        << Left(std::string(ReportSections()[s].name), 30) << Right("Questions", 10)
        << Right("Right", 8) << Right("Not right", 11) << Right("Share", 7) << "\n";
    for (const AreaStanding& area : figures.sections[s].areas_by_priority) {
      // `area.area` counts from 1 while `skill_names` starts at index 0. Rank, gap and name take 3
      // + 2 + 25 characters, the 30 of the heading's first column.
      out << Right(area.priority, 3) << "  " << Left(data.skill_names[area.area - 1], 25)
          << Right(area.total, 10) << Right(area.right, 8) << Right(area.not_right(), 11)
          << Right(PercentText(area.not_right(), area.total), 7) << "\n";
    }
  }
}

// Goes through the same list twice, first for the figures and then for the choices, so the
// question number ties a row of one table to its row in the other.
void WriteMostMissed(std::ostream& out, const ClassFigures& figures,
                     const std::map<int, std::string>& texts) {
  out << "Questions missed most\n";
  WriteWrapped(out, MostMissedRule(figures.answered_floor), kTerminalWidth - 1);
  // The rule has already been printed, so the reader still learns what was required of a question
  // to be ranked.
  if (figures.most_missed.empty()) {
    out << "No question was answered wrong by enough students to rank.\n";
    return;
  }
  out << Right("Question", 8) << "  " << Left("Section", 8) << Left("Skill area", 26)
      << Right("Answered", 9) << Right("Wrong", 6) << Right("Share", 6) << Right("P", 4)
      << Right("N", 4) << "\n";
  for (const MissedQuestion& q : figures.most_missed) {
    const ReportSection& section = ReportSections()[q.section];
    // `q.section` is an index from 0, but `q.area` counts from 1. Cutting the area name to 25 in a
    // field of 26 leaves a blank after even the longest one.
    out << Right(q.number, 8) << "  " << Left(std::string(section.name), 8)
        << Left(Cut(section.data->skill_names[q.area - 1], 25), 26) << Right(q.answered(), 9)
        << Right(q.wrong, 6) << Right(PercentText(q.wrong, q.answered()), 6) << Right(q.passed, 4)
        << Right(q.not_reached, 4) << "\n";
  }
  out << "\nChoices picked (the key marked *)\n";
  for (const MissedQuestion& q : figures.most_missed) {
    std::string line = Right(q.number, 8) + " ";
    for (int c = 0; c < 5; ++c) {
      // Each choice takes six characters: a blank, the letter, the mark and a count of three. Key
      // B picked by 14 students reads " B* 14".
      const char letter = static_cast<char>('A' + c);
      // A question of four choices keeps the texts in one column.
      line += c < ChoiceCount(q.number) ? std::string(" ") + letter +
                                              (letter == q.key ? "*" : " ") + Right(q.choices[c], 3)
                                        : std::string(6, ' ');
    }
    if (q.other > 0) line += "  other " + std::to_string(q.other);
    const auto text = texts.find(q.number);
    if (text != texts.end()) {
      line += "  ";
      // The text gets what is left of 79 characters. With no "other" part the line already holds 9
      // + 30 + 2 = 41, leaving 38; the optional part is why the line is measured each time.
      line += Cut(ShownText(text->second), kTerminalWidth - 1 - ShownWidth(line));
    }
    out << line << "\n";
  }
}

void WriteProgress(std::ostream& out, const SittingProgress& progress) {
  if (progress.students == 0) return;
  out << "\nFirst and latest Testing Mode record of " << progress.students << " student"
      << (progress.students == 1 ? "" : "s") << "\n"
      << Left("Scaled scores", 14) << Right("First: lowest median highest", 30)
      << Right("Latest: lowest median highest", 33) << "\n";
  // Gives 24 characters with or without a spread, so the padding to 30 and 33 below ends both
  // groups flush with their headings.
  const auto spread = [](const std::optional<ScoreSpread>& s) {
    if (!s) return Right("-", 8) + Right("-", 8) + Right("-", 8);
    return Right(s->lowest, 8) + Right(s->median, 8) + Right(s->highest, 8);
  };
  for (int s = 0; s < kSectionCount; ++s) {
    out << Left(std::string(ReportSections()[s].name), 14) << Right(spread(progress.first[s]), 30)
        << Right(spread(progress.latest[s]), 33) << "\n";
  }
}

}  // namespace

void WriteTerminalReport(std::ostream& out, const std::vector<StudentRecord>& students,
                         const ClassFigures& figures, const std::map<int, std::string>& texts) {
  WriteStudents(out, students);
  out << "\nClass figures of " << figures.counted_students << " student"
      << (figures.counted_students == 1 ? "" : "s");
  // The reasons are in the rows of WriteStudents, so that table has to come first.
  if (figures.left_out_students > 0)
    out << " (" << figures.left_out_students << " left out, each with the reason above)";
  out << "\n";
  // Without a counted student the parts below would have only empty figures to show.
  if (figures.counted_students == 0) return;
  out << "\n";
  WriteSpread(out, figures);
  out << "\n";
  WriteSkillAreas(out, figures);
  out << "\n";
  WriteMostMissed(out, figures, texts);
  WriteProgress(out, figures.progress);
}

}  // namespace course_report
