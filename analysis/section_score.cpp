#include "analysis/section_score.h"

#include <algorithm>

#include "analysis/answer_class.h"

namespace analysis {
namespace {

long FloorDiv(long numerator, long denominator) {
  const long quotient = numerator / denominator;
  const bool inexact = quotient * denominator != numerator;
  return (inexact && (numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

AnswerClass ClassOf(const SectionData& section, const std::vector<std::string>& answers,
                    int question) {
  return Classify(answers[question - 1], section.KeyLetter(question));
}

}  // namespace

int UnclampedScaledScore(const ScoreConstants& constants, Hundredths raw) {
  // Tens of whole points, counted in hundredths: 10 * 100.
  constexpr long kTenPoints = 1000;
  return static_cast<int>(FloorDiv(raw + constants.base, kTenPoints) * 10);
}

int ScaledScore(const ScoreConstants& constants, Hundredths raw) {
  return std::clamp(UnclampedScaledScore(constants, raw), constants.floor, constants.ceiling);
}

SectionScore ScoreSection(const SectionData& section, const std::vector<std::string>& answers) {
  SectionScore score;
  score.area_total.assign(section.area_count(), 0);
  score.area_right.assign(section.area_count(), 0);
  for (int i = 1; i <= section.question_count(); ++i) {
    const int area = section.SkillArea(i);
    ++score.area_total[area - 1];
    switch (ClassOf(section, answers, i)) {
      case AnswerClass::kRight:
        ++score.right;
        ++score.area_right[area - 1];
        score.raw += section.score.right_weight;
        break;
      case AnswerClass::kSkipped:
        break;
      case AnswerClass::kWrong:
        ++score.wrong;
        score.raw += section.score.wrong_weight;
        break;
    }
  }
  score.unclamped_scaled = UnclampedScaledScore(section.score, score.raw);
  score.scaled = ScaledScore(section.score, score.raw);
  return score;
}

std::vector<int> IncorrectQuestions(const SectionData& section,
                                    const std::vector<std::string>& answers) {
  std::vector<int> numbers;
  for (int i = 1; i <= section.question_count(); ++i) {
    if (ClassOf(section, answers, i) == AnswerClass::kWrong)
      numbers.push_back(section.TestNumber(i));
  }
  return numbers;
}

}  // namespace analysis
