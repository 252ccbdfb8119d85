/*
 * Checks the settings rules against the twelve-question practice test, mostly with tables of cases
 * that print the question or field on failure. The expected numbers follow from PracticeSettings,
 * so a change there must be carried over here. The section test also runs a TestState, since the
 * kept section name lives in it.
 */
#include "engine/test_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/test_state.h"
#include "engine/testing/engine_harness.h"

namespace engine {
namespace {

using test_support::PracticeSettings;

// The cases share one state and their order matters: question 13 shows "Usage" because question 12
// was asked just before it.
TEST(TestRulesTest, SectionByUpperBoundsAndTheLastNameKeptBeyondThem) {
  const TestSettings s = PracticeSettings();
  TestState state(s);
  const struct {
    int question;
    const char* name;
    int last_of_section;
  } cases[] = {
      {1, "Words", 4},  {4, "Words", 4},   {5, "Numbers", 8}, {8, "Numbers", 8},
      {9, "Usage", 12}, {12, "Usage", 12}, {13, "Usage", 13},  // past the last: as kept last
  };
  for (const auto& c : cases) {
    EXPECT_EQ(state.TakeSectionName(s, c.question), c.name) << c.question;
    EXPECT_EQ(LastOfSection(s, c.question), c.last_of_section) << c.question;
  }
  EXPECT_EQ(SectionOf(s, 13), nullptr);
  // Going back to question 2 makes "Words" the kept name, so question 40 shows that and not the
  // name of the last section.
  state.TakeSectionName(s, 2);
  EXPECT_EQ(state.TakeSectionName(s, 40), "Words");
}

TEST(TestRulesTest, GroupFileAndPlaceInIt) {
  const TestSettings s = PracticeSettings();
  const struct {
    int question, group, position;
  } cases[] = {{1, 0, 1}, {5, 0, 5}, {6, 1, 1}, {10, 1, 5}, {11, 2, 1}, {12, 2, 2}};
  // The practice groups hold five questions, so 5 and 6 straddle a boundary and the last group has
  // just 11 and 12. The third check goes back from group and position to the question: 6 + 5 - 1 =
  // 10.
  for (const auto& c : cases) {
    EXPECT_EQ(GroupOf(s, c.question), c.group) << c.question;
    EXPECT_EQ(PositionInGroup(s, c.question), c.position) << c.question;
    EXPECT_EQ(FirstQuestionOf(s, c.group) + c.position - 1, c.question) << c.question;
  }
  EXPECT_EQ(GroupCount(s), 3);
  EXPECT_EQ(BankFileName(s, 2), s.bank_prefix + "2");
  EXPECT_EQ(ExplanationFileName(s, 3), "MESS" + s.module_code + "3");
}

TEST(TestRulesTest, FourChoiceQuestionsRefuseE) {
  const TestSettings s = PracticeSettings();
  for (int q = 1; q <= 12; ++q) {
    // The practice settings' one four-choice range is 7 to 8. It lies inside the Math range 5 to
    // 8, so 5 and 6 are Math questions with five choices.
    const bool four = q == 7 || q == 8;
    EXPECT_EQ(AcceptsAnswer(s, q, 'E'), !four) << q;
    EXPECT_EQ(LastChoice(s, q), four ? 'D' : 'E') << q;
    EXPECT_TRUE(AcceptsAnswer(s, q, 'D')) << q;
    EXPECT_TRUE(AcceptsAnswer(s, q, 'P')) << q;
    EXPECT_FALSE(AcceptsAnswer(s, q, 'F')) << q;
    EXPECT_FALSE(AcceptsAnswer(s, q, '-')) << q;
    EXPECT_TRUE(CanHoldAnswer(s, q, '-')) << q;
    EXPECT_EQ(CanHoldAnswer(s, q, 'E'), !four) << q;
    EXPECT_EQ(IsMath(s, q), q >= 5 && q <= 8) << q;
  }
  EXPECT_EQ(CorrectAnswer(s, 5), 'E');
  // Question 13 has index 12, one past the twelve-letter key; question 0 below has index -1. These
  // are the two sides of the bounds check.
  EXPECT_EQ(CorrectAnswer(s, 13), ' ');
  EXPECT_EQ(TimeAllowance(s, 5), 70);
  EXPECT_EQ(TimeAllowance(s, 0), 0);
}

TEST(TestRulesTest, UnsetFieldsNamesWhatAProgramForgot) {
  EXPECT_TRUE(UnsetFields(PracticeSettings()).empty());
  // Comparing the whole list fixes its order too. The three per-question tables are missing from
  // it because the default question count is 0, which empty tables match. The mode names are
  // missing because the default header form is not kModeName.
  EXPECT_EQ(UnsetFields(TestSettings{}),
            (std::vector<std::string>{"module_code", "bank_prefix", "title", "page_title_column",
                                      "page_title", "first_question", "last_question", "group_size",
                                      "sections", "max_explanation_screens", "time_limit_minutes",
                                      "time_limit_ends_run", "header_column", "header_form",
                                      "number_echo", "main_menu_at_end"}));
  // Each case spoils one field of fresh settings. The tables are tried one entry short, one entry
  // long and empty, since any length but the question count is reported.
  const struct {
    const char* field;
    void (*forget)(TestSettings&);
  } cases[] = {
      {"answer_key", [](TestSettings& s) { s.answer_key.pop_back(); }},
      {"time_allowance", [](TestSettings& s) { s.time_allowance.push_back(25); }},
      {"explanation_file", [](TestSettings& s) { s.explanation_file.clear(); }},
      {"last_question", [](TestSettings& s) { s.last_question = 0; }},
      {"testing_mode_name", [](TestSettings& s) { s.header_form = HeaderForm::kModeName; }},
      {"time_limit_ends_run", [](TestSettings& s) { s.time_limit_ends_run.reset(); }},
  };
  for (const auto& c : cases) {
    TestSettings s = PracticeSettings();
    c.forget(s);
    const std::vector<std::string> unset = UnsetFields(s);
    // Looks for the name instead of comparing lists, as one change can unset several fields:
    // last_question = 0 makes the question count 0, so the three twelve-entry tables are reported
    // as well.
    EXPECT_NE(std::find(unset.begin(), unset.end(), c.field), unset.end()) << c.field;
  }
}

}  // namespace
}  // namespace engine
