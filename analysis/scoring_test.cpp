#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "analysis/answer_class.h"
#include "analysis/hundredths_text.h"
#include "analysis/section_score.h"
#include "analysis/sections/sections.h"
#include "analysis/testing/answers_fixture.h"

namespace analysis {
namespace {

using test_support::AnswersFixture;

TEST(ScoringTest, CountsRawScoreAndScaledScoreOfEverySection) {
  struct Case {
    const SectionData& section;
    int right;
    int wrong;
    const char* skipped_as;  // the answer of every other question
    std::string raw_plus_base;
    int unclamped;
    int scaled;
  };
  const SectionData& verbal = sections::Verbal();
  const SectionData& math = sections::Math();
  const SectionData& tswe = sections::Tswe();
  const Case cases[] = {
      {verbal, 45, 0, "-", "870", 870, 800},  {math, 30, 0, "-", "800", 800, 800},
      {tswe, 25, 0, "-", "73", 70, 60},       {verbal, 40, 0, "-", "795", 790, 790},
      {verbal, 41, 0, "P", "810", 810, 800},  {verbal, 30, 10, "-", "607.5", 600, 600},
      {math, 15, 15, "-", "462.5", 460, 460}, {tswe, 12, 3, "-", "40", 40, 40},
      {tswe, 12, 0, "P", "41.8", 40, 40},     {tswe, 10, 5, "-", "34", 30, 30},
      {verbal, 0, 0, "-", "195", 190, 200},   {math, 0, 0, "P", "260", 260, 260},
      {tswe, 0, 0, "P", "13", 10, 20},        {verbal, 0, 45, "-", "26.25", 20, 200},
      {math, 0, 30, "-", "125", 120, 200},    {tswe, 0, 25, "-", "-2", -10, 20},
  };
  for (const Case& c : cases) {
    AnswersFixture answers;
    for (int i = 1; i <= c.section.question_count(); ++i)
      answers.Set(c.section.TestNumber(i), c.skipped_as);
    answers.Mix(c.section, c.right, c.wrong);
    const SectionScore score = ScoreSection(c.section, answers.SectionAnswers(c.section));
    const std::string label =
        c.section.title + std::to_string(c.right) + "/" + std::to_string(c.wrong);
    EXPECT_EQ(score.right, c.right) << label;
    EXPECT_EQ(score.wrong, c.wrong) << label;
    EXPECT_EQ(HundredthsText(score.raw + c.section.score.base), c.raw_plus_base) << label;
    EXPECT_EQ(score.unclamped_scaled, c.unclamped) << label;
    EXPECT_EQ(score.scaled, c.scaled) << label;
  }
}

TEST(ScoringTest, ScaledScoreEqualsTheIntegerFormForEveryRightAndWrongCount) {
  struct Form {
    const SectionData& section;
    long per_right, per_wrong, constant, divisor;  // floor((aR - bW + c) / d) * 10
  };
  const Form forms[] = {{sections::Verbal(), 60, 15, 780, 40},
                        {sections::Math(), 36, 9, 520, 20},
                        {sections::Tswe(), 12, 3, 65, 50}};
  for (const Form& f : forms) {
    const ScoreConstants& k = f.section.score;
    for (int right = 0; right <= f.section.question_count(); ++right) {
      for (int wrong = 0; right + wrong <= f.section.question_count(); ++wrong) {
        const double quotient =
            static_cast<double>(f.per_right * right - f.per_wrong * wrong + f.constant) / f.divisor;
        const int expected =
            std::clamp(static_cast<int>(std::floor(quotient)) * 10, k.floor, k.ceiling);
        const Hundredths raw = right * k.right_weight + wrong * k.wrong_weight;
        ASSERT_EQ(ScaledScore(k, raw), expected) << f.section.title << right << "/" << wrong;
      }
    }
  }
}

TEST(ScoringTest, AnswersAreComparedAsWholeCaseSensitiveTexts) {
  struct Case {
    std::string answer;
    AnswerClass expected;
  };
  const Case cases[] = {{"D", AnswerClass::kRight},  {"d", AnswerClass::kWrong},
                        {"A", AnswerClass::kWrong},  {"P", AnswerClass::kSkipped},
                        {"p", AnswerClass::kWrong},  {"-", AnswerClass::kSkipped},
                        {"", AnswerClass::kWrong},   {"DD", AnswerClass::kWrong},
                        {"D ", AnswerClass::kWrong}, {"P-", AnswerClass::kWrong}};
  for (const Case& c : cases) {
    EXPECT_EQ(Classify(c.answer, 'D'), c.expected) << '"' << c.answer << '"';
  }
}

TEST(ScoringTest, LowerCaseAndEmptyAnswersCountAndAreListedAsWrong) {
  const SectionData& math = sections::Math();
  const auto lower_key = [&](int test_number) {
    return std::string(1, static_cast<char>(std::tolower(math.KeyLetter(test_number - 45))));
  };
  AnswersFixture answers;
  answers.Set(46, lower_key(46))
      .Set(50, "p")
      .Set(51, "")
      .Set(60, "P")
      .Right(math, 61)
      .Wrong(math, 75);
  const std::vector<std::string> section_answers = answers.SectionAnswers(math);

  const SectionScore score = ScoreSection(math, section_answers);
  EXPECT_EQ(score.right, 1);
  EXPECT_EQ(score.wrong, 4);
  EXPECT_EQ(score.raw, math.score.right_weight + 4 * math.score.wrong_weight);
  EXPECT_EQ(IncorrectQuestions(math, section_answers), (std::vector<int>{46, 50, 51, 75}));
}

}  // namespace
}  // namespace analysis
