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

TEST_F(ClassFiguresTest, QuestionsMissedMostRankedByShareWrongAmongThoseWhoAnswered) {
  AddClass(true);
  const ClassFigures figures = ComputeClassFigures(students_);
  // Four students: a question counts when at least two answered it. Share wrong 2 of 3: Math
  // 61-75 and TSWE 88-90 (ann right, ben passed, cleo and dan wrong); Verbal 41-45, which cleo and
  // dan never reached, were answered by ann alone and are not ranked.
  EXPECT_EQ(figures.answered_floor, 2);
  ASSERT_EQ(figures.most_missed.size(), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    const MissedQuestion& q = figures.most_missed[i];
    EXPECT_EQ(q.number, 61 + static_cast<int>(i));
    EXPECT_EQ(q.section, 1);
    EXPECT_EQ(q.area, Math().SkillArea(q.number - 45));
    EXPECT_EQ((std::array<int, 4>{q.right, q.wrong, q.passed, q.not_reached}),
              (std::array<int, 4>{1, 2, 1, 0}))
        << q.number;
    // The fixture's wrong answer is "B" for a key "A", else "A".
    const char wrong = q.key == 'A' ? 'B' : 'A';
    EXPECT_EQ(q.choices[q.key - 'A'], 1) << q.number;
    EXPECT_EQ(q.choices[wrong - 'A'], 2) << q.number;
    EXPECT_EQ(q.other, 0);
  }
  // Then 88-90 (2 of 3), then at 1 of 3: Verbal 31-40 (cleo wrong), Math 46-60 (dan wrong).
  const std::vector<MissedQuestion> thirty = ComputeClassFigures(students_, 30).most_missed;
  ASSERT_EQ(thirty.size(), 30u);
  std::vector<int> numbers;
  for (const MissedQuestion& q : thirty) numbers.push_back(q.number);
  std::vector<int> expected;
  for (int q = 61; q <= 75; ++q) expected.push_back(q);
  for (int q : {88, 89, 90}) expected.push_back(q);
  for (int q = 31; q <= 40; ++q) expected.push_back(q);
  for (int q : {46, 47}) expected.push_back(q);
  EXPECT_EQ(numbers, expected);
  EXPECT_EQ(thirty.back().answered(), 3);
}

// Ten students: eight stop after Verbal question 40 and never start TSWE; two reach the end of
// Verbal with 41-45 wrong; five miss question 31; hal passes questions 41-45 and answers nothing
// after Verbal. The floor is five, so 41-45 (two answered, both wrong) are not ranked.
TEST(ClassFiguresPartialTest, SectionsNotStartedAndQuestionsNotReachedAreLeftOut) {
  test_support::ClassFolders folders;
  std::vector<StudentRecord> students;
  for (int i = 0; i < 10; ++i) {
    AnswersFixture answers;
    answers.Mix(Verbal(), 40, 0);
    if (i < 5) answers.Wrong(Verbal(), 31);
    if (i >= 8) {
      for (int q = 41; q <= 45; ++q) answers.Wrong(Verbal(), q);
      answers.Mix(Math(), 30, 0).Mix(Tswe(), 20, 0);
    } else if (i > 0) {
      answers.Mix(Math(), 10, 0);
    } else {
      for (int q = 41; q <= 45; ++q) answers.Set(q, "P");
    }
    const std::string name = "s" + std::to_string(i);
    students.push_back(ReadStudent({folders.Add(name, answers), name, true}));
  }
  const ClassFigures figures = ComputeClassFigures(students);
  EXPECT_EQ(figures.counted_students, 10);
  EXPECT_EQ(figures.answered_floor, 5);
  const struct Expected {
    int counted, not_started, lowest, median, highest;
  } expected[] = {
      // Verbal: 39 right 1 wrong 776.25 (five), 40 right 5 wrong 776.25 (two): 770; 40 right 790.
      {10, 0, 770, 770, 790},
      // Math: 10 right gives floor(880 / 20) x 10 = 440 (seven), 30 right 800 (two); s0 left out.
      {9, 1, 440, 440, 800},
      // TSWE: 20 right, floor(305 / 50) x 10 = 60 (two); eight left out.
      {2, 8, 60, 60, 60},
  };
  for (int s = 0; s < kSectionCount; ++s) {
    const SectionFigures& section = figures.sections[s];
    ASSERT_TRUE(section.spread.has_value()) << s;
    EXPECT_EQ((std::array<int, 5>{section.counted_students, section.not_started_students,
                                  section.spread->lowest, section.spread->median,
                                  section.spread->highest}),
              (std::array<int, 5>{expected[s].counted, expected[s].not_started, expected[s].lowest,
                                  expected[s].median, expected[s].highest}))
        << s;
    int binned = 0;
    for (const ScoreBin& bin : section.histogram) binned += bin.students;
    EXPECT_EQ(binned, expected[s].counted) << s;
  }
  // TSWE areas count the two who took it: 50 questions in all.
  int tswe_questions = 0;
  for (const AreaStanding& area : figures.sections[2].areas_by_priority)
    tswe_questions += area.total;
  EXPECT_EQ(tswe_questions, 50);

  ASSERT_EQ(figures.most_missed.size(), 1u);
  const MissedQuestion& top = figures.most_missed.front();
  EXPECT_EQ(top.number, 31);
  EXPECT_EQ((std::array<int, 4>{top.right, top.wrong, top.passed, top.not_reached}),
            (std::array<int, 4>{5, 5, 0, 0}));

  // How far each got, and the passed and not reached counts apart.
  EXPECT_EQ(students[0].FurthestQuestion(), 45);
  EXPECT_EQ(students[1].FurthestQuestion(), 55);
  EXPECT_EQ(students[9].FurthestQuestion(), 95);
  EXPECT_EQ(students[0].sections[0].passed(), 5);
  EXPECT_EQ(students[1].sections[0].not_reached(), 5);
  EXPECT_EQ(students[1].sections[1].not_reached(), 20);
  EXPECT_FALSE(students[1].Started(2));
  EXPECT_TRUE(students[9].Started(2));
}

TEST(ClassFiguresFloorTest, FiveOrHalfASmallClass) {
  const int floors[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {9, 5}, {10, 5}, {200, 5}};
  for (const auto& f : floors) EXPECT_EQ(AnsweredFloor(f[0]), f[1]) << f[0];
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
