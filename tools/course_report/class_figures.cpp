#include "tools/course_report/class_figures.h"

#include <algorithm>

#include "analysis/answer_class.h"
#include "analysis/skill_ranking.h"
#include "engine/test_rules.h"
#include "velkb/velkb_settings.h"

namespace course_report {
namespace {

ScoreSpread SpreadOf(std::vector<int> scores) {
  std::sort(scores.begin(), scores.end());
  const std::size_t middle = scores.size() / 2;
  const int median =
      scores.size() % 2 == 1 ? scores[middle] : (scores[middle - 1] + scores[middle]) / 2;
  return {scores.front(), median, scores.back()};
}

std::vector<AreaStanding> RankedAreas(const analysis::SectionData& data,
                                      const std::vector<const StudentRecord*>& counted,
                                      int section) {
  std::vector<int> total(data.area_count(), 0);
  std::vector<int> right(data.area_count(), 0);
  for (const StudentRecord* student : counted) {
    const SectionMarks& score = student->sections[section].score;
    for (int a = 0; a < data.area_count(); ++a) {
      total[a] += score.area_total[a];
      right[a] += score.area_right[a];
    }
  }
  const std::vector<int> priority = analysis::RankSkillAreas(total, right);
  std::vector<AreaStanding> areas;
  for (int a = 0; a < data.area_count(); ++a)
    areas.push_back({a + 1, total[a], right[a], priority[a]});
  std::sort(areas.begin(), areas.end(),
            [](const AreaStanding& x, const AreaStanding& y) { return x.priority < y.priority; });
  return areas;
}

void CountAnswers(const std::vector<const StudentRecord*>& counted, int section,
                  std::vector<MissedQuestion>& questions) {
  const analysis::SectionData& data = *ReportSections()[section].data;
  for (int i = 1; i <= data.question_count(); ++i) {
    MissedQuestion question{data.TestNumber(i), section, data.SkillArea(i), data.KeyLetter(i)};
    for (const StudentRecord* student : counted) {
      const std::string& answer = student->sections[section].answers[i - 1];
      const analysis::AnswerClass kind = analysis::Classify(answer, question.key);
      switch (kind) {
        case analysis::AnswerClass::kRight:
          ++question.right;
          break;
        case analysis::AnswerClass::kSkipped:
          ++(answer == "P" ? question.passed : question.not_reached);
          break;
        case analysis::AnswerClass::kWrong:
          ++question.wrong;
          break;
      }
      if (answer.size() == 1 && answer[0] >= 'A' && answer[0] <= 'E') {
        ++question.choices[answer[0] - 'A'];
      } else if (kind == analysis::AnswerClass::kWrong) {
        ++question.other;
      }
    }
    questions.push_back(question);
  }
}

// Larger shares wrong first (compared without rounding), then more students answering.
bool MissedMore(const MissedQuestion& a, const MissedQuestion& b) {
  const long left = static_cast<long>(a.wrong) * b.answered();
  const long right = static_cast<long>(b.wrong) * a.answered();
  if (left != right) return left > right;
  if (a.answered() != b.answered()) return a.answered() > b.answered();
  return a.number < b.number;
}

SittingProgress Progress(const std::vector<StudentRecord>& students) {
  SittingProgress progress;
  std::array<std::vector<int>, kSectionCount> first, latest;
  for (const StudentRecord& student : students) {
    const Sitting* first_run = nullptr;
    const Sitting* latest_run = nullptr;
    for (const Sitting& sitting : student.sittings) {
      // A run that gave no answer holds only what it carried over: no sitting to compare.
      if (sitting.kind != engine::SittingKind::kTesting || !sitting.gave_answers) continue;
      if (first_run == nullptr) first_run = &sitting;
      latest_run = &sitting;
    }
    if (first_run == nullptr) continue;
    ++progress.students;
    for (int s = 0; s < kSectionCount; ++s) {
      if (first_run->scaled[s]) first[s].push_back(*first_run->scaled[s]);
      if (latest_run->scaled[s]) latest[s].push_back(*latest_run->scaled[s]);
    }
  }
  for (int s = 0; s < kSectionCount; ++s) {
    if (!first[s].empty()) progress.first[s] = SpreadOf(first[s]);
    if (!latest[s].empty()) progress.latest[s] = SpreadOf(latest[s]);
  }
  return progress;
}

}  // namespace

std::vector<ScoreBin> EmptyScoreBins(const analysis::ScoreConstants& constants) {
  const int width = constants.ceiling - constants.floor > 100 ? 50 : 10;
  std::vector<ScoreBin> bins;
  for (int low = constants.floor; low <= constants.ceiling; low += width)
    bins.push_back({low, std::min(low + width - 10, constants.ceiling), 0});
  return bins;
}

int ChoiceCount(int question) {
  static const engine::TestSettings settings = velkb::VelkbSettings();
  return engine::LastChoice(settings, question) - 'A' + 1;
}

int AnsweredFloor(int counted_students) {
  return counted_students >= 10 ? 5 : std::max(1, (counted_students + 1) / 2);
}

ClassFigures ComputeClassFigures(const std::vector<StudentRecord>& students,
                                 int most_missed_shown) {
  ClassFigures figures;
  std::vector<const StudentRecord*> counted;
  for (const StudentRecord& student : students) {
    if (student.InClassFigures()) counted.push_back(&student);
  }
  figures.counted_students = static_cast<int>(counted.size());
  figures.left_out_students = static_cast<int>(students.size() - counted.size());

  figures.answered_floor = AnsweredFloor(figures.counted_students);

  std::vector<MissedQuestion> missed;
  for (int s = 0; s < kSectionCount; ++s) {
    const analysis::SectionData& data = *ReportSections()[s].data;
    SectionFigures& section = figures.sections[s];
    std::vector<const StudentRecord*> started;
    for (const StudentRecord* student : counted) {
      if (student->Started(s)) started.push_back(student);
    }
    section.counted_students = static_cast<int>(started.size());
    section.not_started_students = figures.counted_students - section.counted_students;
    section.histogram = EmptyScoreBins(data.score);
    std::vector<int> scores;
    for (const StudentRecord* student : started) {
      const int scaled = student->sections[s].score.scaled;
      scores.push_back(scaled);
      for (ScoreBin& bin : section.histogram) {
        if (scaled >= bin.low && scaled <= bin.high) ++bin.students;
      }
    }
    if (!scores.empty()) section.spread = SpreadOf(scores);
    section.areas_by_priority = RankedAreas(data, started, s);
    CountAnswers(started, s, missed);
  }

  figures.progress = Progress(students);

  std::erase_if(missed, [&](const MissedQuestion& q) {
    return q.wrong == 0 || q.answered() < figures.answered_floor;
  });
  std::sort(missed.begin(), missed.end(), MissedMore);
  if (static_cast<int>(missed.size()) > most_missed_shown) missed.resize(most_missed_shown);
  figures.most_missed = std::move(missed);
  return figures;
}

}  // namespace course_report
