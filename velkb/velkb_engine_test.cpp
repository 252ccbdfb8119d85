// The engine with the diagnostic test's own settings: the figures its screens are known by.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/engine_harness.h"
#include "velkb/velkb_settings.h"

namespace velkb {
namespace {

using engine::TestEngine;
using engine::test_support::BankFile;
using engine::test_support::EngineHarness;
using engine::test_support::MakeCurrent;

const engine::TestSettings kSettings = VelkbSettings();

TEST(VelkbEngineTest, QuestionsFiveSixAndHundredComeFromTheirGroupFiles) {
  // Five questions share a file, so question q is in the file numbered (q - 1) / 5, rounded down:
  // 5 gives 0, 6 gives 1, and 100 gives 19, which begins with question 96.
  const struct {
    int question;
    const char* file;
    int first_in_file;
  } cases[] = {{5, "VELKB0", 1}, {6, "VELKB1", 6}, {100, "VELKB19", 96}};
  for (const auto& c : cases) {
    EngineHarness h;
    h.WriteFile(c.file, BankFile(c.first_in_file));
    h.Run(kSettings, [&](TestEngine& e) {
      MakeCurrent(e, c.question);
      e.files().LoadQuestionGroup(c.question);
      e.screen().ShowStem();
    });
    const std::string stem = "Stem " + std::to_string(c.question);
    // One cell more than the stem is read: the blank shows that "Stem 5" is not the start of a
    // longer number.
    EXPECT_EQ(h.Text(7, 16, static_cast<int>(stem.size()) + 1), stem + " ") << c.file;
  }
}

TEST(VelkbEngineTest, SectionHeaderNamesTheThreeSections) {
  const struct {
    int question;
    const char* header;
  } cases[] = {{45, " Diagnostic Test : Verbal "},
               {46, " Diagnostic Test : Math "},
               {75, " Diagnostic Test : Math "},
               {76, " Diagnostic Test : TSWE "},
               {100, " Diagnostic Test : TSWE "}};
  for (const auto& c : cases) {
    EngineHarness h;
    h.Run(kSettings, [&](TestEngine& e) {
      MakeCurrent(e, c.question);
      e.screen().ShowSectionHeader();
    });
    const std::string header = c.header;
    EXPECT_EQ(h.Text(1, 51, static_cast<int>(header.size()) + 1), header + " ") << c.question;
    // The header starts at column 51, so 50 plus its length is its last cell: the closing blank is
    // highlighted too.
    EXPECT_EQ(h.ColorAt(1, 50 + static_cast<int>(header.size())), console::kHighlight);
  }
}

TEST(VelkbEngineTest, FileFiveIsShownBeforeQuestionSixteenAndAgainBeforeThirtyOne) {
  EngineHarness h;
  h.WriteFile("MESS1B5",
              engine::test_support::ExplanationFile("1", std::vector<std::string>(9, "x")));
  // Two keys serve four calls. Questions 16 and 31 show the file once each and a repeated call
  // shows nothing; a third showing would find no key and leave the run waiting instead of ended.
  h.keys.Type("ab");
  const program::RunOutcome outcome = h.Run(kSettings, [](TestEngine& e) {
    for (int q : {16, 16, 31, 31}) e.explanations().ShowExplanationScreens(q);
  });
  EXPECT_EQ(outcome.kind, program::RunOutcome::Kind::kEnded);
  EXPECT_FALSE(h.keys.keys_left());
}

}  // namespace
}  // namespace velkb
