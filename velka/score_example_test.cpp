#include "velka/score_example.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/colors.h"
#include "console/testing/test_console.h"

namespace velka {
namespace {

using console::kHighlight;
using console::kNormal;

class ScoreExampleTest : public testing::Test {
 protected:
  void SetUp() override { ShowScoreExample(console_); }
  const console::Screen& screen() const { return console_.screen(); }
  std::string Text(int row, int col, int length) const { return screen().TextAt(row, col, length); }

  console::TestConsole keys_;
  console::Console console_{keys_};
};

TEST_F(ScoreExampleTest, SampleCellsStandWhereTheAnalysisPutsThem) {
  const struct {
    int row;
    int col;
    std::string text;
  } cells[] = {
      {1, 15, " Your Score Analysis: Verbal Test One"},
      {2, 15, "SKILL AREA          PRIORITY TOTAL RIGHT"},
      {3, 15, "Analogies-------------------------------"},
      {4, 15, "1. Function"},
      {4, 42, "1     6     1"},
      {6, 15, "3. Synonyms                12    0     0"},
      {11, 15, "Sentence Completion---------------------"},
      {15, 15, "10.Antonyms                2    25    20"},
      {20, 15, "14.Word Form Context       11    2     1"},
      {22, 15, "16.Literary Techniques     16    2     2"},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(Text(c.row, c.col, static_cast<int>(c.text.size())), c.text) << c.row;
    EXPECT_EQ(screen().At(c.row, c.col).color, kNormal) << c.row;
  }
  for (int row = 1; row <= 22; ++row) {
    EXPECT_EQ(Text(row, 1, 14), std::string(14, ' ')) << row;
    EXPECT_EQ(Text(row, 55, 26), std::string(26, ' ')) << row;
  }
  EXPECT_EQ(screen().RowText(23), std::string(80, ' '));
  EXPECT_EQ(screen().RowText(24), std::string(80, ' '));
}

TEST_F(ScoreExampleTest, LabelFillsTheBlankStretchOfTheFirstSkillRow) {
  EXPECT_EQ(Text(4, 26, 16), "  User's Guide  ");
  EXPECT_EQ(screen().At(4, 26).color, kNormal);
  for (int col = 27; col <= 40; ++col) EXPECT_EQ(screen().At(4, col).color, kHighlight) << col;
  EXPECT_EQ(screen().At(4, 41).color, kNormal);
  EXPECT_EQ(screen().cursor_row(), 23);  // the table's last line ends with a line break
}

// The priority column must be the ranking the analysis would give the TOTAL and RIGHT columns:
// most questions not answered right first, ties to the lower skill number.
TEST_F(ScoreExampleTest, PrioritiesRankTheQuestionsNotAnsweredRight) {
  struct Skill {
    int number, priority, total, right;
  };
  std::vector<Skill> skills;
  for (int row = 4; row <= 22; ++row) {
    if (Text(row, 17, 1) == "-" || Text(row, 54, 1) == "-") continue;  // a group heading
    Skill s{};
    s.number = std::stoi(Text(row, 15, 3));
    s.priority = std::stoi(Text(row, 42, 2));
    s.total = std::stoi(Text(row, 45, 4));
    s.right = std::stoi(Text(row, 50, 5));
    skills.push_back(s);
  }
  ASSERT_EQ(skills.size(), 16u);
  std::vector<Skill> ranked = skills;
  std::stable_sort(ranked.begin(), ranked.end(), [](const Skill& a, const Skill& b) {
    return a.total - a.right > b.total - b.right;
  });
  for (int rank = 1; rank <= 16; ++rank) {
    EXPECT_EQ(ranked[static_cast<std::size_t>(rank - 1)].priority, rank)
        << "skill " << ranked[static_cast<std::size_t>(rank - 1)].number;
  }
}

}  // namespace
}  // namespace velka
