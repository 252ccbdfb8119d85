#include "analysis/skill_ranking.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "analysis/section_score.h"
#include "analysis/sections/sections.h"
#include "analysis/testing/answers_fixture.h"

namespace analysis {
namespace {

using test_support::AnswersFixture;

TEST(SkillRankingTest, MostNotRightFirstAndTiesToTheLowerArea) {
  EXPECT_EQ(RankSkillAreas({2, 2, 2, 0}, {2, 0, 1, 0}), (std::vector<int>{3, 1, 2, 4}));
  EXPECT_EQ(RankSkillAreas({3, 1, 3}, {1, 0, 1}), (std::vector<int>{1, 3, 2}));
}

TEST(SkillRankingTest, WithEverythingSkippedTheAreaTotalsDecide) {
  struct Case {
    const SectionData& section;
    std::vector<int> totals;
    std::vector<int> priorities;
  };
  const Case cases[] = {
      {sections::Verbal(),
       {2, 1, 1, 3, 0, 2, 1, 4, 6, 15, 2, 3, 4, 0, 1, 0},
       {7, 10, 11, 5, 14, 8, 12, 3, 2, 1, 9, 6, 4, 15, 13, 16}},
      {sections::Math(),
       {2, 4, 1, 2, 3, 3, 3, 4, 1, 1, 5, 1},
       {7, 2, 9, 8, 4, 5, 6, 3, 10, 11, 1, 12}},
      {sections::Tswe(),
       {3, 3, 4, 2, 3, 1, 3, 1, 1, 1, 2, 1},
       {2, 3, 1, 6, 4, 8, 5, 9, 10, 11, 7, 12}},
  };
  for (const Case& c : cases) {
    const SectionScore score = ScoreSection(c.section, AnswersFixture().SectionAnswers(c.section));
    EXPECT_EQ(score.area_total, c.totals) << c.section.title;
    EXPECT_EQ(score.area_right, std::vector<int>(c.totals.size(), 0)) << c.section.title;
    EXPECT_EQ(RankSkillAreas(score.area_total, score.area_right), c.priorities) << c.section.title;
  }
}

TEST(SkillRankingTest, WithEverythingRightTheAreasRunInOrder) {
  for (const SectionData* section : {&sections::Verbal(), &sections::Math(), &sections::Tswe()}) {
    const int n = section->question_count();
    const SectionScore score =
        ScoreSection(*section, AnswersFixture().Mix(*section, n, 0).SectionAnswers(*section));
    std::vector<int> in_order(section->area_count());
    std::iota(in_order.begin(), in_order.end(), 1);
    EXPECT_EQ(score.area_right, score.area_total) << section->title;
    EXPECT_EQ(RankSkillAreas(score.area_total, score.area_right), in_order) << section->title;
  }
}

}  // namespace
}  // namespace analysis
