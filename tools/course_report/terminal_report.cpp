#include "tools/course_report/terminal_report.h"

#include <algorithm>
#include <array>
#include <iomanip>
#include <sstream>
#include <string>

#include "analysis/hundredths_text.h"
#include "tools/course_report/report_text.h"

namespace course_report {
namespace {

constexpr int kNameWidth = 8;
constexpr int kDateWidth = 10;
constexpr int kCountWidth = 2;
constexpr int kScaledWidth = 3;

// A text right-aligned in `width` characters.
std::string Right(const std::string& text, int width) {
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
  const int dashes = width - static_cast<int>(name.size()) - 2;
  const int before = dashes / 2;
  return std::string(before, '-') + " " + std::string(name) + " " +
         std::string(dashes - before, '-');
}

// The raw score column of each section is as wide as its longest raw score.
std::array<int, kSectionCount> RawWidths(const std::vector<StudentRecord>& students) {
  std::array<int, kSectionCount> widths;
  widths.fill(3);  // "raw"
  for (const StudentRecord& student : students) {
    if (!student.InClassFigures()) continue;
    for (int s = 0; s < kSectionCount; ++s) {
      const int width =
          static_cast<int>(analysis::HundredthsText(student.sections[s].score.raw).size());
      widths[s] = std::max(widths[s], width);
    }
  }
  return widths;
}

int BlockWidth(int raw_width) {
  return 3 * (kCountWidth + 1) + raw_width + 1 + kScaledWidth;
}

void WriteStudents(std::ostream& out, const std::vector<StudentRecord>& students) {
  const std::array<int, kSectionCount> raw = RawWidths(students);
  std::string groups(kNameWidth + 1 + kDateWidth, ' ');
  std::string heads = Left("Student", kNameWidth) + " " + Left("Answered", kDateWidth);
  for (int s = 0; s < kSectionCount; ++s) {
    groups += " " + DashedHeading(ReportSections()[s].name, BlockWidth(raw[s]));
    heads += " " + Right("R", kCountWidth) + " " + Right("W", kCountWidth) + " " +
             Right("O", kCountWidth) + " " + Right("raw", raw[s]) + " " +
             Right("SAT", kScaledWidth);
  }
  out << groups << "\n" << heads << "\n";

  for (const StudentRecord& student : students) {
    const std::string name = ShownText(student.name);
    if (ShownWidth(name) > kNameWidth) out << name << "\n";
    std::string line =
        ShownWidth(name) > kNameWidth ? std::string(kNameWidth, ' ') : Left(name, kNameWidth);
    line += " " + Left(student.answers_time ? DateText(*student.answers_time) : "", kDateWidth);
    if (!student.InClassFigures()) {
      out << line << " " << LeftOutReason(student) << "\n";
      continue;
    }
    for (int s = 0; s < kSectionCount; ++s) {
      const analysis::SectionData& data = *ReportSections()[s].data;
      const SectionResult& result = student.sections[s];
      line += " " + Right(result.score.right, kCountWidth) + " " +
              Right(result.score.wrong, kCountWidth) + " " +
              Right(result.omitted(data), kCountWidth) + " " +
              Right(analysis::HundredthsText(result.score.raw), raw[s]) + " " +
              Right(result.score.scaled, kScaledWidth);
    }
    out << line << "\n";
  }
  out << "R right, W wrong, O omitted (passed or not answered), raw the raw score and\n"
         "SAT the scaled score, as the analysis of each section shows them.\n";
}

void WriteSpread(std::ostream& out, const ClassFigures& figures) {
  out << Left("Scaled scores", 14) << Right("Lowest", 8) << Right("Median", 8)
      << Right("Highest", 9) << "\n";
  for (int s = 0; s < kSectionCount; ++s) {
    const auto& spread = figures.sections[s].spread;
    out << Left(std::string(ReportSections()[s].name), 14);
    if (spread) {
      out << Right(spread->lowest, 8) << Right(spread->median, 8) << Right(spread->highest, 9);
    }
    out << "\n";
  }
}

// Breaks a text into lines of at most `width` characters at blanks.
void WriteWrapped(std::ostream& out, std::string_view text, int width) {
  std::istringstream words{std::string(text)};
  std::string word;
  std::string line;
  while (words >> word) {
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
      out << line << "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) out << line << "\n";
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
      out << Right(area.priority, 3) << "  " << Left(data.skill_names[area.area - 1], 25)
          << Right(area.total, 10) << Right(area.right, 8) << Right(area.not_right(), 11)
          << Right(PercentText(area.not_right(), area.total), 7) << "\n";
    }
  }
}

void WriteMostMissed(std::ostream& out, const ClassFigures& figures) {
  out << "Questions missed by most students (" << kMissedMeaning << ")\n";
  if (figures.most_missed.empty()) {
    out << "No question was missed.\n";
    return;
  }
  out << Right("Question", 8) << "  " << Left("Section", 8) << Left("Skill area", 26)
      << Right("Missed", 7) << Right("Share", 7) << Right("Wrong", 7) << Right("Omitted", 9)
      << "\n";
  for (const MissedQuestion& q : figures.most_missed) {
    const ReportSection& section = ReportSections()[q.section];
    out << Right(q.number, 8) << "  " << Left(std::string(section.name), 8)
        << Left(section.data->skill_names[q.area - 1], 26) << Right(q.missed(), 7)
        << Right(PercentText(q.missed(), figures.counted_students), 7) << Right(q.wrong, 7)
        << Right(q.omitted, 9) << "\n";
  }
}

}  // namespace

void WriteTerminalReport(std::ostream& out, const std::vector<StudentRecord>& students,
                         const ClassFigures& figures) {
  WriteStudents(out, students);
  out << "\nClass figures of " << figures.counted_students << " student"
      << (figures.counted_students == 1 ? "" : "s");
  if (figures.left_out_students > 0)
    out << " (" << figures.left_out_students << " left out, each with the reason above)";
  out << "\n";
  if (figures.counted_students == 0) return;
  out << "\n";
  WriteSpread(out, figures);
  out << "\n";
  WriteSkillAreas(out, figures);
  out << "\n";
  WriteMostMissed(out, figures);
}

}  // namespace course_report
