#include "velkb/velkb_settings.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "engine/test_rules.h"

namespace velkb {
namespace {

const engine::TestSettings kSettings = VelkbSettings();

TEST(VelkbSettingsTest, EveryFieldIsSet) {
  EXPECT_EQ(engine::UnsetFields(kSettings), std::vector<std::string>{});
}

// The key is the course's own (its letters name choices of the shipped bank: the course
// checker's test of the shipped course holds them to that); here, that it covers the test.
TEST(VelkbSettingsTest, KeyHasALetterFromAToEForEveryQuestion) {
  ASSERT_EQ(kSettings.answer_key.size(), static_cast<std::size_t>(kSettings.question_count()));
  for (int q = kSettings.first_question; q <= kSettings.last_question; ++q) {
    const char letter = kSettings.answer_key[kSettings.index(q)];
    EXPECT_TRUE(letter >= 'A' && letter <= 'E') << "question " << q << ": " << letter;
  }
}

TEST(VelkbSettingsTest, FourChoiceQuestionsHaveKeysAToD) {
  for (int q = 1; q <= 100; ++q) {
    const bool four = q >= 66 && q <= 75;
    EXPECT_EQ(engine::IsFourChoice(kSettings, q), four) << q;
    if (four) {
      EXPECT_LE(kSettings.answer_key[kSettings.index(q)], 'D') << q;
    }
  }
}

TEST(VelkbSettingsTest, AllowancesAddUpPerSection) {
  const auto& a = kSettings.time_allowance;
  ASSERT_EQ(a.size(), 100u);
  EXPECT_EQ(std::accumulate(a.begin(), a.begin() + 45, 0), 1675);
  EXPECT_EQ(std::accumulate(a.begin() + 45, a.begin() + 75, 0), 1750);
  EXPECT_EQ(std::accumulate(a.begin() + 75, a.end(), 0), 1125);
  EXPECT_EQ(a[kSettings.index(15)], 25);
  EXPECT_EQ(a[kSettings.index(16)], 30);
  EXPECT_EQ(a[kSettings.index(66)], 35);
}

TEST(VelkbSettingsTest, ExplanationFilesStandBeforeTheirQuestions) {
  std::string listed;
  for (int q = 1; q <= 100; ++q) {
    const int file = kSettings.explanation_file[kSettings.index(q)];
    if (file != 0) listed += std::to_string(q) + ":" + std::to_string(file) + " ";
  }
  EXPECT_EQ(listed, "1:9 16:5 21:7 31:5 36:10 46:21 66:22 76:31 94:32 ");
}

TEST(VelkbSettingsTest, SectionsEndAt45And75And100) {
  ASSERT_EQ(kSettings.sections.size(), 3u);
  EXPECT_EQ(kSettings.sections[0].last_question, 45);
  EXPECT_EQ(kSettings.sections[1].name, "Math");
  EXPECT_EQ(kSettings.sections[2].last_question, 100);
  EXPECT_EQ(kSettings.answers_file(), "T1B");
}

}  // namespace
}  // namespace velkb
