#include "velka/velka_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/test_rules.h"
#include "velkb/velkb_settings.h"

namespace velka {
namespace {

const engine::TestSettings kGuide = VelkaSettings();
const engine::TestSettings kTest = velkb::VelkbSettings();

using engine::IsFourChoice;
using engine::IsMath;

TEST(VelkaSettingsTest, EveryFieldIsSet) {
  EXPECT_EQ(engine::UnsetFields(kGuide), std::vector<std::string>{});
}

TEST(VelkaSettingsTest, EveryTableHasOneEntryPerQuestion) {
  ASSERT_EQ(kGuide.question_count(), 8);
  EXPECT_EQ(kGuide.answer_key.size(), 8u);
  EXPECT_EQ(kGuide.time_allowance.size(), 8u);
  EXPECT_EQ(kGuide.explanation_file.size(), 8u);
  EXPECT_EQ(kGuide.answers_file(), "T1A");
}

// Each example question stands for one kind of test question, in the order of the test, and
// takes over its allowance, its directions file, its four choices and its Math tutoring.
TEST(VelkaSettingsTest, EachQuestionIsLikeItsCounterpartInTheTest) {
  const int counterpart[] = {1, 36, 16, 21, 46, 66, 76, 94};
  for (int q = 1; q <= 8; ++q) {
    const int c = counterpart[q - 1];
    SCOPED_TRACE(testing::Message() << "question " << q << ", counterpart " << c);
    EXPECT_EQ(kGuide.time_allowance[kGuide.index(q)], kTest.time_allowance[kTest.index(c)]);
    EXPECT_EQ(IsFourChoice(kGuide, q), IsFourChoice(kTest, c));
    EXPECT_EQ(IsMath(kGuide, q), IsMath(kTest, c));
    if (q > 1) {
      EXPECT_EQ(kGuide.explanation_file[kGuide.index(q)], kTest.explanation_file[kTest.index(c)]);
    }
  }
  EXPECT_EQ(kGuide.explanation_file[kGuide.index(1)], 50);  // the introduction
}

TEST(VelkaSettingsTest, KeyFitsTheChoicesOffered) {
  for (int q = 1; q <= 8; ++q) {
    const char key = kGuide.answer_key[kGuide.index(q)];
    EXPECT_GE(key, 'A') << q;
    EXPECT_LE(key, engine::LastChoice(kGuide, q)) << q;
  }
}

TEST(VelkaSettingsTest, SectionsEndAt4And6And8WithoutNames) {
  ASSERT_EQ(kGuide.sections.size(), 3u);
  const int last[] = {4, 6, 8};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(kGuide.sections[i].last_question, last[i]);
    EXPECT_TRUE(kGuide.sections[i].name.empty());
  }
}

TEST(VelkaSettingsTest, GuidePageTitleBarSpansColumns26To39) {
  EXPECT_EQ(kGuide.page_title, " User's Guide ");
  EXPECT_EQ(kGuide.page_title_column + static_cast<int>(kGuide.page_title.size()) - 1, 39);
}

TEST(VelkaSettingsTest, ClosingPagesHoldRoomForTheScoreExample) {
  EXPECT_EQ(kGuide.closing_file, 51);
  EXPECT_GE(kGuide.max_explanation_screens, kScoreExamplePage);
  EXPECT_EQ(kGuide.time_limit_ends_run, false);
}

}  // namespace
}  // namespace velka
