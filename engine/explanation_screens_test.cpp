#include "engine/explanation_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/colors.h"
#include "engine/testing/engine_harness.h"

namespace engine {
namespace {

using console::kAccent;
using console::kHighlight;
using console::kNormal;
using program::RunOutcome;
using test_support::EngineHarness;
using test_support::EnterMode;
using test_support::ExplanationFile;
using test_support::MakeCurrent;
using test_support::PracticeSettings;

const TestSettings kSettings = PracticeSettings();

// Nine lines per page, each naming its page and line.
std::vector<std::string> PageLines(int pages) {
  std::vector<std::string> lines;
  for (int p = 1; p <= pages; ++p) {
    for (int j = 1; j <= 9; ++j)
      lines.push_back("page " + std::to_string(p) + " line " + std::to_string(j));
  }
  return lines;
}

TEST(ExplanationScreensTest, CountLineTellsHowManyPagesAreShown) {
  EngineHarness h;
  h.WriteFile("MESS9T3", ExplanationFile("2", PageLines(2)) + "not read\r\n");
  h.keys.Type("xy");
  const RunOutcome outcome = h.Run(kSettings, [](TestEngine& e) {
    e.explanations().ShowExplanationScreens(1);
    e.console().Print("done");
  });
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kEnded);
  EXPECT_FALSE(h.keys.keys_left());
  EXPECT_EQ(h.Text(4, 16, 12), "page 2 line ");
  EXPECT_EQ(h.Text(20, 16, 13), "page 2 line 9");
}

TEST(ExplanationScreensTest, PagesAreShownOncePerQuestionNotPerFile) {
  EngineHarness h;
  h.WriteFile("MESS9T5", ExplanationFile("1", PageLines(1)));
  h.keys.Type("ab");  // one key for the page before question 4, one for question 9
  const RunOutcome outcome = h.Run(kSettings, [](TestEngine& e) {
    for (int q : {4, 4, 2, 9, 9}) e.explanations().ShowExplanationScreens(q);
  });
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kEnded);
  EXPECT_FALSE(h.keys.keys_left());
}

TEST(ExplanationScreensTest, EachLineTakesTwoRowsOfFortyFromColumnSixteen) {
  EngineHarness h;
  std::vector<std::string> lines = PageLines(1);
  lines[0] = std::string(40, 'a') + std::string(40, 'b') + "cut";
  lines[8] = "\xB0\xB1\x01\x1B\x7F\xDB";  // shown as the code page's glyphs
  h.WriteFile("MESS9T3", ExplanationFile("1", lines));
  h.Run(kSettings, [](TestEngine& e) { e.explanations().ShowExplanationScreens(1); });
  EXPECT_EQ(h.Text(1, 25, 15), " Practice Test ");
  EXPECT_EQ(h.ColorAt(1, 25), kHighlight);
  EXPECT_EQ(h.Text(4, 1, 56), std::string(15, ' ') + std::string(40, 'a') + " ");
  EXPECT_EQ(h.Text(5, 1, 57), std::string(15, ' ') + std::string(40, 'b') + "  ");
  EXPECT_EQ(h.Text(6, 16, 12), "page 1 line ");
  EXPECT_EQ(h.Text(20, 16, 6), lines[8]);
  EXPECT_EQ(h.ColorAt(4, 16), kNormal);
  EXPECT_EQ(h.Text(24, 16, 31), "Hit any key to continue ... ...");
}

TEST(ExplanationScreensTest, LinesOfTheCurrentAnswerAndOfTriedLettersAreAccented) {
  for (const Mode mode : {Mode::kTesting, Mode::kLearning}) {
    EngineHarness h;
    std::vector<std::string> lines = PageLines(1);
    lines[0] = "(B) the current answer";
    lines[1] = "(D) tried in Learning Mode";
    lines[2] = "(C) neither";
    h.WriteFile("MESS9T3", ExplanationFile("1", lines));
    h.Run(kSettings, [&](TestEngine& e) {
      EnterMode(e, mode);
      MakeCurrent(e, 1);
      e.state().answers.set_current(1, "B");
      e.state().answers.MarkTried(1, 'D');
      e.explanations().ShowExplanationScreens(1);
    });
    EXPECT_EQ(h.ColorAt(4, 16), kAccent);
    EXPECT_EQ(h.ColorAt(6, 16), mode == Mode::kLearning ? kAccent : kNormal);
    EXPECT_EQ(h.ColorAt(8, 16), kNormal);
  }
}

TEST(ExplanationScreensTest, EscAndNoShowsThePromptAgainOnTheSamePage) {
  EngineHarness h;
  h.WriteFile("MESS9T3", ExplanationFile("2", PageLines(2)));
  h.keys.Press(console::key::kEscKey);
  h.keys.Type("n");
  const RunOutcome outcome =
      h.Run(kSettings, [](TestEngine& e) { e.explanations().ShowExplanationScreens(1); });
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kWaiting);
  EXPECT_EQ(h.Text(4, 16, 13), "page 1 line 1");
  EXPECT_EQ(h.Text(24, 16, 31), "Hit any key to continue ... ...");
}

TEST(ExplanationScreensTest, BadFilesGoToTheTrap) {
  const struct {
    std::string count;
    int pages_held;
    int error;
  } cases[] = {
      {"2", 1, 62},                     // fewer lines than announced
      {"11", 11, 9},                    // more pages than the engine holds
      {"99999999999999999999", 11, 9},  // an absurd count ends the same way
  };
  for (const auto& c : cases) {
    EngineHarness h;
    h.WriteFile("MESS9T3", ExplanationFile(c.count, PageLines(c.pages_held)));
    const RunOutcome outcome =
        h.Run(kSettings, [](TestEngine& e) { e.explanations().ShowExplanationScreens(1); });
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::kWaiting) << c.count;
    EXPECT_EQ(h.Text(12, 22, 5), "Error") << c.count;
    const std::string number = " " + std::to_string(c.error) + " ";
    EXPECT_EQ(h.Text(12, 47, static_cast<int>(number.size())), number) << c.count;
  }
}

TEST(ExplanationScreensTest, CountsThatAreNotPositiveShowNothing) {
  for (const char* count : {"0", "-3", "", "none"}) {
    EngineHarness h;
    h.WriteFile("MESS9T3", ExplanationFile(count, PageLines(1)));
    const RunOutcome outcome = h.Run(kSettings, [](TestEngine& e) {
      e.explanations().ShowExplanationScreens(1);
      EXPECT_EQ(e.state().explanation_pending[0], 0);
    });
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::kEnded) << count;
  }
}

}  // namespace
}  // namespace engine
