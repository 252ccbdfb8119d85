#include "analysis/answers_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/sections/sections.h"
#include "program/testing/program_harness.h"

namespace analysis {
namespace {

using program::test_support::ProgramHarness;

// A file whose items name their own number: "Q1" to "Q<count>", one a line.
std::string NumberedItems(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "Q" + std::to_string(i) + "\r\n";
  return text;
}

TEST(AnswersLoaderTest, ReadsTheSectionsItemsAfterItsOffsetAndIgnoresTheRest) {
  for (const SectionData* section : {&sections::Verbal(), &sections::Math(), &sections::Tswe()}) {
    ProgramHarness h;
    h.WriteFile(kAnswersFile, NumberedItems(101));
    std::vector<std::string> answers;
    h.RunBody(program::FrameSettings::Analysis(),
              [&](program::Frame& f) { answers = LoadSectionAnswers(f.files(), *section); });
    std::vector<std::string> expected;
    for (int i = 1; i <= section->question_count(); ++i) {
      expected.push_back("Q" + std::to_string(section->TestNumber(i)));
    }
    EXPECT_EQ(answers, expected) << section->title;
  }
}

TEST(AnswersLoaderTest, ItemsAreTrimmedAndSplitAtCommasAndEmptyLinesKept) {
  ProgramHarness h;
  h.WriteFile(kAnswersFile, "  A\r\n\r\nB,C\r\nD  \r\n" + NumberedItems(45));
  std::vector<std::string> answers;
  h.RunBody(program::FrameSettings::Analysis(), [&](program::Frame& f) {
    answers = LoadSectionAnswers(f.files(), sections::Verbal());
  });
  ASSERT_EQ(answers.size(), 45u);
  EXPECT_EQ(std::vector<std::string>(answers.begin(), answers.begin() + 6),
            (std::vector<std::string>{"A", "", "B", "C", "D", "Q1"}));
}

}  // namespace
}  // namespace analysis
