#include "analysis/analysis_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/sections/sections.h"
#include "analysis/testing/analysis_run.h"
#include "console/colors.h"
#include "console/glyphs.h"

namespace analysis {
namespace {

using console::kAccent;
using console::kHighlight;
using console::kNormal;
using program::test_support::ProgramHarness;
using test_support::AnswersFixture;
using test_support::kBlankRow;
using test_support::RowWith;
using test_support::RunAnalysis;

using Rows = std::vector<std::pair<int, std::string>>;  // row number, whole row text

const std::string kUp(1, console::glyph::kArrowUp);
const std::string kEnterSymbol = console::glyph::kEnterSymbol;
const std::string kShortLegend =
    "[" + kUp + "] Return to previous screen    [" + kEnterSymbol + "] Continue";
const std::string kLongLegend = "[Prt Sc] Print screen    " + kShortLegend;

// Shows the screen reached after `enters` presses of Enter from the start.
void ShowScreen(ProgramHarness& h, const SectionData& section, const AnswersFixture& answers,
                int enters) {
  for (int i = 0; i < enters; ++i) h.keys.Press(console::key::kEnterKey);
  RunAnalysis(h, section, &answers);
}

void ExpectRows(const ProgramHarness& h, const Rows& rows, const std::string& label) {
  for (const auto& [row, text] : rows) EXPECT_EQ(h.Row(row), text) << label << ", row " << row;
}

TEST(AnalysisScreensTest, AdviceScreenWithTitleAndShortLegend) {
  struct Case {
    const SectionData& section;
    int title_col;
    int title_end;
  };
  const Case cases[] = {
      {sections::Verbal(), 22, 57}, {sections::Math(), 22, 55}, {sections::Tswe(), 23, 56}};
  for (const Case& c : cases) {
    ProgramHarness h;
    ShowScreen(h, c.section, AnswersFixture(), 0);
    EXPECT_EQ(h.Row(1), RowWith({{c.title_col, c.section.title}})) << c.section.title;
    EXPECT_EQ(c.title_col + static_cast<int>(c.section.title.size()) - 1, c.title_end);
    EXPECT_EQ(h.ColorAt(1, c.title_col), kHighlight);
    EXPECT_EQ(h.ColorAt(1, c.title_end), kHighlight);
    ExpectRows(h,
               {{5, RowWith({{21, "REMEMBER: Record your weak areas in the"}})},
                {7, RowWith({{21, "User's Manual skill charts.  Start your"}})},
                {9, RowWith({{21, "skill building with the skill area labeled"}})},
                {11, RowWith({{21, "priority 1."}})},
                {14, RowWith({{21, "NOTE: If you skipped any questions the"}})},
                {16, RowWith({{21, "total right and wrong will be less than"}})},
                {18, RowWith({{21, "the number of questions."}})},
                {23, std::string(80, console::glyph::kRule)},
                {24, RowWith({{17, kShortLegend}})}},
               c.section.title);
    EXPECT_EQ(h.ColorAt(5, 30), kAccent);  // the blank after "REMEMBER:"
    EXPECT_EQ(h.ColorAt(5, 31), kNormal);
    EXPECT_EQ(h.ColorAt(14, 26), kAccent);
    EXPECT_EQ(h.ColorAt(14, 27), kNormal);
    EXPECT_EQ(h.ColorAt(23, 1), kAccent);
    EXPECT_EQ(h.ColorAt(24, 63), kAccent);
  }
}

TEST(AnalysisScreensTest, SummaryFiguresAreRightAligned) {
  struct Case {
    const SectionData& section;
    int right;
    int wrong;
    std::vector<std::pair<int, std::string>> figures;  // row 8
  };
  const SectionData& verbal = sections::Verbal();
  const Case cases[] = {
      {verbal, 5, 0, {{24, "45"}, {34, "5"}, {43, "0"}, {51, "270"}}},
      {verbal, 12, 3, {{24, "45"}, {33, "12"}, {43, "3"}, {51, "360"}}},
      {verbal, 30, 10, {{24, "45"}, {33, "30"}, {42, "10"}, {51, "600"}}},
      {sections::Math(), 30, 0, {{24, "30"}, {33, "30"}, {43, "0"}, {51, "800"}}},
      {sections::Tswe(), 0, 0, {{24, "25"}, {34, "0"}, {43, "0"}, {52, "20"}}},
      {sections::Tswe(), 25, 0, {{24, "25"}, {33, "25"}, {43, "0"}, {52, "60"}}},
  };
  for (const Case& c : cases) {
    ProgramHarness h;
    AnswersFixture answers;
    ShowScreen(h, c.section, answers.Mix(c.section, c.right, c.wrong), 1);
    const std::string label =
        c.section.title + std::to_string(c.right) + "/" + std::to_string(c.wrong);
    ExpectRows(h,
               {{1, RowWith({{c.section.title_col, c.section.title}})},
                {5, RowWith({{22, "TOTAL    RIGHT    WRONG    SAT SCORE"}})},
                {8, RowWith(c.figures)},
                {24, RowWith({{4, kLongLegend}})}},
               label);
    EXPECT_EQ(h.ColorAt(8, 53), kNormal);
  }
}

TEST(AnalysisScreensTest, SkillAreaRowsWithHeadingsOrDashes) {
  struct Case {
    const SectionData& section;
    AnswersFixture answers;
    Rows rows;
  };
  const SectionData& verbal = sections::Verbal();
  const SectionData& math = sections::Math();
  const SectionData& tswe = sections::Tswe();
  const std::string heads = "SKILL AREAS         PRIORITY TOTAL RIGHT";
  const Case cases[] = {
      {verbal,
       AnswersFixture().Right(verbal, 1).Right(verbal, 2).Right(verbal, 3).Wrong(verbal, 4),
       {{2, RowWith({{20, heads}})},
        {3, RowWith({{20, "Analogy" + std::string(33, '-')}})},
        {4, RowWith({{20, "1. Function"}, {47, "7"}, {53, "2"}, {59, "0"}})},
        {10, RowWith({{20, "7. Degree of Intensity"}, {47, "12"}, {53, "1"}, {59, "0"}})},
        {11, RowWith({{20, "Sentence Completion" + std::string(21, '-')}})},
        {14, RowWith({{20, "Vocabulary" + std::string(30, '-')}})},
        {15, RowWith({{20, "10.Antonyms"}, {47, "1"}, {52, "15"}, {59, "3"}})},
        {16, RowWith({{20, "Reading Comprehension" + std::string(19, '-')}})},
        {22, RowWith({{20, "16.Literary Technique"}, {47, "16"}, {53, "0"}, {59, "0"}})}}},
      {math,
       AnswersFixture().Mix(math, 30, 0),
       {{2, RowWith({{20, heads}})},
        {3, RowWith({{20, std::string(40, '-')}})},
        {4, RowWith({{20, "1. Basic Operations"}, {47, "1"}, {53, "2"}, {59, "2"}})},
        {15, RowWith({{20, "12.Roots and Radicals"}, {47, "12"}, {53, "1"}, {59, "1"}})},
        {16, kBlankRow}}},
      {tswe,
       AnswersFixture(),
       {{3, RowWith({{20, std::string(40, '-')}})},
        {7, RowWith({{20, "4. Subject/Verb Agreement"}, {47, "6"}, {53, "2"}, {59, "0"}})},
        {15, RowWith({{20, "12.Adjective/Adverb Use"}, {47, "12"}, {53, "1"}, {59, "0"}})}}},
  };
  for (const Case& c : cases) {
    ProgramHarness h;
    ShowScreen(h, c.section, c.answers, 2);
    ExpectRows(h, c.rows, c.section.title);
    EXPECT_EQ(h.ColorAt(3, 20), kAccent) << c.section.title;
    EXPECT_EQ(h.ColorAt(4, 20), kNormal) << c.section.title;
    EXPECT_EQ(h.Row(24), RowWith({{4, kLongLegend}})) << c.section.title;
  }
}

TEST(AnalysisScreensTest, IncorrectNumbersFillNineSlotsARow) {
  struct Case {
    const SectionData& section;
    std::vector<int> wrong;  // test numbers
    Rows rows;
  };
  const std::string closing1 = "Print out this screen and use the";
  const std::string closing2 = "Learning Mode for further practice.";
  std::vector<int> all_verbal;
  for (int q = 1; q <= 45; ++q) all_verbal.push_back(q);
  const Case cases[] = {
      {sections::Verbal(),
       {7},
       {{5, RowWith({{24, "7"}})},
        {6, kBlankRow},
        {7, RowWith({{23, closing1}})},
        {8, RowWith({{23, closing2}})}}},
      {sections::Verbal(),
       {3, 12},
       {{5, RowWith({{24, "3"}, {27, "12"}})}, {7, RowWith({{23, closing1}})}}},
      {sections::Math(),
       {46, 47, 48, 49, 50, 51, 52, 53, 54, 55},
       {{5, RowWith({{23, "46"},
                     {27, "47"},
                     {31, "48"},
                     {35, "49"},
                     {39, "50"},
                     {43, "51"},
                     {47, "52"},
                     {51, "53"},
                     {55, "54"}})},
        {6, RowWith({{23, "55"}})},
        {7, kBlankRow},
        {8, RowWith({{23, closing1}})},
        {9, RowWith({{23, closing2}})}}},
      {sections::Tswe(), {100}, {{5, RowWith({{23, "100"}})}, {7, RowWith({{23, closing1}})}}},
      {sections::Verbal(),
       all_verbal,
       {{5, RowWith({{24, "1"},
                     {28, "2"},
                     {32, "3"},
                     {36, "4"},
                     {40, "5"},
                     {44, "6"},
                     {48, "7"},
                     {52, "8"},
                     {56, "9"}})},
        {9, RowWith({{23, "37"},
                     {27, "38"},
                     {31, "39"},
                     {35, "40"},
                     {39, "41"},
                     {43, "42"},
                     {47, "43"},
                     {51, "44"},
                     {55, "45"}})},
        {10, kBlankRow},
        {11, RowWith({{23, closing1}})},
        {12, RowWith({{23, closing2}})}}},
  };
  for (const Case& c : cases) {
    ProgramHarness h;
    AnswersFixture answers;
    for (const int q : c.wrong) answers.Wrong(c.section, q);
    ShowScreen(h, c.section, answers, 3);
    const std::string label = c.section.title + std::to_string(c.wrong.front());
    ExpectRows(h, {{3, RowWith({{25, "QUESTIONS ANSWERED INCORRECTLY"}})}}, label);
    ExpectRows(h, c.rows, label);
    EXPECT_EQ(h.ColorAt(5, 24), kNormal) << label;
    EXPECT_EQ(h.Row(24), RowWith({{4, kLongLegend}})) << label;
  }
}

}  // namespace
}  // namespace analysis
