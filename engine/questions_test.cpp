#include "engine/questions.h"

#include <gtest/gtest.h>

#include "engine/testing/engine_harness.h"

namespace engine {
namespace {

using test_support::PracticeSettings;

TEST(QuestionsTest, SectionNameByUpperBoundsAndTheLastNameBeyondThem) {
  const TestSettings s = PracticeSettings();
  TestState state(s);
  Questions questions(s, state);
  const struct {
    int question;
    const char* name;
    int last_of_section;
  } cases[] = {
      {1, "Words", 4},  {4, "Words", 4},   {5, "Numbers", 8}, {8, "Numbers", 8},
      {9, "Usage", 12}, {12, "Usage", 12}, {13, "Usage", 13},  // past the last: as given last
  };
  for (const auto& c : cases) {
    EXPECT_EQ(questions.section_name(c.question), c.name) << c.question;
    EXPECT_EQ(questions.last_of_section(c.question), c.last_of_section) << c.question;
  }
  questions.section_name(2);
  EXPECT_EQ(questions.section_name(40), "Words");
}

TEST(QuestionsTest, GroupFileAndPlaceInIt) {
  const TestSettings s = PracticeSettings();
  TestState state(s);
  Questions questions(s, state);
  const struct {
    int question, group, position;
  } cases[] = {{1, 0, 1}, {5, 0, 5}, {6, 1, 1}, {10, 1, 5}, {11, 2, 1}, {12, 2, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(questions.group_of(c.question), c.group) << c.question;
    EXPECT_EQ(questions.position_in_group(c.question), c.position) << c.question;
  }
}

TEST(QuestionsTest, FourChoiceQuestionsRefuseE) {
  const TestSettings s = PracticeSettings();
  TestState state(s);
  Questions questions(s, state);
  for (int q = 1; q <= 12; ++q) {
    const bool four = q == 7 || q == 8;
    EXPECT_EQ(questions.accepts(q, 'E'), !four) << q;
    EXPECT_TRUE(questions.accepts(q, 'D')) << q;
    EXPECT_TRUE(questions.accepts(q, 'P')) << q;
    EXPECT_FALSE(questions.accepts(q, 'F')) << q;
    EXPECT_EQ(questions.math(q), q >= 5 && q <= 8) << q;
  }
  EXPECT_EQ(questions.correct_answer(5), 'E');
  EXPECT_EQ(questions.time_allowance(5), 70);
}

}  // namespace
}  // namespace engine
