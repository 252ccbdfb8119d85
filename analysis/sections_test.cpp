#include "analysis/sections/sections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace analysis {
namespace {

const std::vector<const SectionData*> kInTestOrder = {&sections::Verbal(), &sections::Math(),
                                                      &sections::Tswe()};

TEST(SectionsTest, SectionsFollowEachOtherThroughTheHundredQuestions) {
  struct Expected {
    int count;
    int offset;
    int areas;
  };
  const Expected expected[] = {{45, 0, 16}, {30, 45, 12}, {25, 75, 12}};
  int next_offset = 0;
  for (std::size_t s = 0; s < kInTestOrder.size(); ++s) {
    const SectionData& section = *kInTestOrder[s];
    EXPECT_EQ(section.question_count(), expected[s].count) << section.title;
    EXPECT_EQ(section.question_offset, expected[s].offset) << section.title;
    EXPECT_EQ(section.question_offset, next_offset) << section.title;
    EXPECT_EQ(section.area_count(), expected[s].areas) << section.title;
    next_offset += section.question_count();
  }
  EXPECT_EQ(next_offset, 100);
}

// The tools find each section's data set from the course's description of it.
TEST(SectionsTest, EachSectionOfTheCourseHasTheDataSetOfItsQuestions) {
  ASSERT_EQ(kInTestOrder.size(), static_cast<std::size_t>(course::kSectionCount));
  for (int s = 0; s < course::kSectionCount; ++s) {
    const course::Section& section = course::kSections[s];
    const SectionData& data = sections::DataSetOf(section);
    EXPECT_EQ(&data, kInTestOrder[s]) << section.name;
    EXPECT_EQ(data.TestNumber(1), section.first_question) << section.name;
    EXPECT_EQ(data.TestNumber(data.question_count()), section.last_question) << section.name;
    EXPECT_NE(data.title.find(section.name), std::string::npos) << section.name;
  }
}

TEST(SectionsTest, KeysCodesAndNamesAreWellFormed) {
  for (const SectionData* section : kInTestOrder) {
    const std::string& title = section->title;
    EXPECT_EQ(section->answer_key.find_first_not_of("ABCDE"), std::string::npos) << title;
    ASSERT_EQ(section->skill_codes.size(), 2u * section->question_count()) << title;
    EXPECT_EQ(section->skill_codes.find_first_not_of("0123456789"), std::string::npos) << title;
    for (int q = 1; q <= section->question_count(); ++q) {
      EXPECT_GE(section->SkillArea(q), 1) << title << q;
      EXPECT_LE(section->SkillArea(q), section->area_count()) << title << q;
    }
    EXPECT_TRUE(section->group_headings.empty() ||
                static_cast<int>(section->group_headings.size()) == section->area_count())
        << title;
    // Headings and dashes share one row of the table; without headings the dashes have a row.
    EXPECT_EQ(section->group_headings.empty(), section->dashes_under_heads) << title;
    for (const std::string& name : section->skill_names) {
      // From column 20 a name must end before the priority column, 46.
      EXPECT_LE(name.size(), 25u) << name;
    }
  }
}

}  // namespace
}  // namespace analysis
