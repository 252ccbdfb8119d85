#include "tools/course_report/class_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "tools/course_report/testing/class_folders.h"

namespace course_report {
namespace {

using analysis::test_support::AnswersFixture;

const analysis::SectionData& Verbal() {
  return *ReportSections()[0].data;
}
const analysis::SectionData& Math() {
  return *ReportSections()[1].data;
}
const analysis::SectionData& Tswe() {
  return *ReportSections()[2].data;
}

// A class of four whose figures are worked out by hand below:
//   ann   every answer right                  800, 800, 60
//   ben   every question passed               200, 260, 20
//   cleo  Verbal 30 right then 10 wrong; Math 15 right then 15 wrong; TSWE 12 right, 3 wrong
//                                             600, 460, 40
//   dan   Verbal 40 right; every Math answer wrong; TSWE 10 right, 5 wrong
//                                             790, 200, 30
// plus two who are left out: eve, whose file ends after Verbal, and fay, who has not answered
// any question yet.
class ClassFiguresTest : public ::testing::Test {
 protected:
  void AddClass(bool with_dan) {
    Add("ann", AnswersFixture().Mix(Verbal(), 45, 0).Mix(Math(), 30, 0).Mix(Tswe(), 25, 0));
    AnswersFixture passed;
    for (int q = 1; q <= 100; ++q) passed.Set(q, "P");
    Add("ben", passed);
    Add("cleo", AnswersFixture().Mix(Verbal(), 30, 10).Mix(Math(), 15, 15).Mix(Tswe(), 12, 3));
    if (with_dan)
      Add("dan", AnswersFixture().Mix(Verbal(), 40, 0).Mix(Math(), 0, 30).Mix(Tswe(), 10, 5));
    std::string verbal_only;
    for (int i = 0; i < 50; ++i) verbal_only += "A\r\n";
    students_.push_back(ReadStudent({folders_.Add("eve", verbal_only), "eve", true}));
    Add("fay", AnswersFixture());
  }
  void Add(const std::string& name, const AnswersFixture& answers) {
    students_.push_back(ReadStudent({folders_.Add(name, answers), name, true}));
  }

  test_support::ClassFolders folders_;
  std::vector<StudentRecord> students_;
};

std::vector<int> AreasInPriorityOrder(const SectionFigures& section) {
  std::vector<int> areas;
  for (const AreaStanding& area : section.areas_by_priority) areas.push_back(area.area);
  return areas;
}

TEST_F(ClassFiguresTest, SpreadOfScaledScoresWithAnEvenAndAnOddClass) {
  const struct Case {
    bool with_dan;
    int scored;
    std::array<std::array<int, 3>, kSectionCount> spread;  // lowest, median, highest
  } cases[] = {
      {true, 4, {{{200, 695, 800}, {200, 360, 800}, {20, 35, 60}}}},
      {false, 3, {{{200, 600, 800}, {260, 460, 800}, {20, 40, 60}}}},
  };
  for (const Case& c : cases) {
    students_.clear();
    AddClass(c.with_dan);
    const ClassFigures figures = ComputeClassFigures(students_);
    EXPECT_EQ(figures.counted_students, c.scored);
    EXPECT_EQ(figures.left_out_students, 2);
    for (int s = 0; s < kSectionCount; ++s) {
      ASSERT_TRUE(figures.sections[s].spread.has_value());
      const ScoreSpread& spread = *figures.sections[s].spread;
      EXPECT_EQ((std::array<int, 3>{spread.lowest, spread.median, spread.highest}), c.spread[s])
          << c.scored << " students, section " << s;
    }
  }
}

TEST_F(ClassFiguresTest, SkillAreasRankedOnTheClasssSummedCounts) {
  AddClass(true);
  const ClassFigures figures = ComputeClassFigures(students_);
  // Verbal not-right counts of areas 1-16 over the class: 5 3 3 6 0 5 3 4 11 15 2 3 4 0 1 0.
  EXPECT_EQ(AreasInPriorityOrder(figures.sections[0]),
            (std::vector<int>{10, 9, 4, 1, 6, 8, 13, 2, 3, 7, 12, 11, 15, 5, 14, 16}));
  // Math not-right counts of areas 1-12: 4 10 3 5 8 7 8 11 2 2 12 3.
  EXPECT_EQ(AreasInPriorityOrder(figures.sections[1]),
            (std::vector<int>{11, 8, 2, 5, 7, 6, 4, 1, 3, 12, 9, 10}));
  const AreaStanding& antonyms = figures.sections[0].areas_by_priority.front();
  EXPECT_EQ(antonyms.total, 60);
  EXPECT_EQ(antonyms.right, 45);
  EXPECT_EQ(antonyms.priority, 1);
  const AreaStanding& data_interpretation = figures.sections[1].areas_by_priority.front();
  EXPECT_EQ(data_interpretation.total, 20);
  EXPECT_EQ(data_interpretation.right, 8);
  // Verbal area 16 has no question: last, with nothing counted.
  const AreaStanding& literary = figures.sections[0].areas_by_priority.back();
  EXPECT_EQ(literary.area, 16);
  EXPECT_EQ(literary.total, 0);
  EXPECT_EQ(literary.priority, 16);
}

TEST_F(ClassFiguresTest, QuestionsMissedByMostStudentsWithWrongAndOmittedApart) {
  AddClass(true);
  const ClassFigures figures = ComputeClassFigures(students_);
  // Missed by three of four: Verbal 41-45 (ben, cleo and dan omitted them), Math 61-75 (ben
  // omitted, cleo and dan wrong), TSWE 88-100; the first ten by number are listed.
  const struct Expected {
    int number, section, area, wrong, omitted;
  } expected[] = {
      {41, 0, 3, 0, 3},  {42, 0, 7, 0, 3}, {43, 0, 2, 0, 3}, {44, 0, 1, 0, 3}, {45, 0, 6, 0, 3},
      {61, 1, 11, 2, 1}, {62, 1, 6, 2, 1}, {63, 1, 4, 2, 1}, {64, 1, 7, 2, 1}, {65, 1, 7, 2, 1},
  };
  ASSERT_EQ(figures.most_missed.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const MissedQuestion& q = figures.most_missed[i];
    EXPECT_EQ(q.number, expected[i].number) << i;
    EXPECT_EQ(q.section, expected[i].section) << i;
    EXPECT_EQ(q.area, expected[i].area) << i;
    EXPECT_EQ(q.wrong, expected[i].wrong) << i;
    EXPECT_EQ(q.omitted, expected[i].omitted) << i;
  }
  EXPECT_EQ(ComputeClassFigures(students_, 30).most_missed.size(), 30u);
}

TEST_F(ClassFiguresTest, HistogramCountsEveryScoredStudentOnceInTheBinOfTheirScore) {
  AddClass(true);
  const ClassFigures figures = ComputeClassFigures(students_);
  const struct Case {
    int section, low, high, students;
  } bins[] = {
      {0, 200, 240, 1}, {0, 600, 640, 1}, {0, 750, 790, 1}, {0, 800, 800, 1}, {0, 250, 290, 0},
      {1, 200, 240, 1}, {1, 250, 290, 1}, {1, 450, 490, 1}, {1, 800, 800, 1}, {2, 20, 20, 1},
      {2, 30, 30, 1},   {2, 40, 40, 1},   {2, 60, 60, 1},   {2, 50, 50, 0},
  };
  for (const Case& c : bins) {
    const std::vector<ScoreBin>& histogram = figures.sections[c.section].histogram;
    const auto bin = std::find_if(histogram.begin(), histogram.end(),
                                  [&](const ScoreBin& b) { return b.low == c.low; });
    ASSERT_NE(bin, histogram.end()) << c.section << " " << c.low;
    EXPECT_EQ(bin->high, c.high) << c.section << " " << c.low;
    EXPECT_EQ(bin->students, c.students) << c.section << " " << c.low;
  }
  for (const SectionFigures& section : figures.sections) {
    int counted = 0;
    for (const ScoreBin& bin : section.histogram) counted += bin.students;
    EXPECT_EQ(counted, 4);
  }
  EXPECT_EQ(figures.sections[0].histogram.size(), 13u);
  EXPECT_EQ(figures.sections[2].histogram.size(), 5u);
}

TEST(ClassFiguresEmptyTest, NoScoredStudentGivesNoSpreadAndNoMissedQuestions) {
  test_support::ClassFolders folders;
  std::vector<StudentRecord> students{ReadStudent({folders.Add("amy", std::nullopt), "amy", true}),
                                      ReadStudent({folders.PathOf("bo"), "bo", false})};
  const ClassFigures figures = ComputeClassFigures(students);
  EXPECT_EQ(figures.counted_students, 0);
  EXPECT_EQ(figures.left_out_students, 2);
  for (const SectionFigures& section : figures.sections) EXPECT_FALSE(section.spread.has_value());
  EXPECT_TRUE(figures.most_missed.empty());
}

}  // namespace
}  // namespace course_report
