#include "zorin/main_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/colors.h"
#include "console/key.h"
#include "program/testing/program_harness.h"

namespace zorin {
namespace {

using console::kHighlight;
using console::kNormal;
using program::FrameSettings;
using program::RunOutcome;
using program::test_support::ProgramHarness;
using RunKind = RunOutcome::Kind;
namespace key = console::key;

RunOutcome RunMenu(ProgramHarness& h) {
  return h.Run(FrameSettings::Menu(), MakeMainMenu);
}

TEST(MainMenuTest, DrawsTheTitleAndItsChoicesThenWaits) {
  ProgramHarness h;
  EXPECT_EQ(RunMenu(h).kind, RunKind::kWaiting);

  EXPECT_EQ(h.Text(1, 27, 29), " SAT Study Course: Main Menu ");
  EXPECT_EQ(h.ColorAt(1, 27), kHighlight);
  EXPECT_EQ(h.ColorAt(1, 55), kHighlight);
  EXPECT_EQ(h.ColorAt(1, 56), kNormal);
  const struct {
    int row;
    std::string text;
  } choices[] = {{5, "[A]   Diagnostic Test"},
                 {7, "[B]   User's Guide"},
                 {9, "[C]   Score Analysis"},
                 {11, "[Esc] Leave the course"}};
  for (const auto& choice : choices) {
    EXPECT_EQ(h.Text(choice.row, 28, static_cast<int>(choice.text.size())), choice.text);
    EXPECT_EQ(h.ColorAt(choice.row, 28), kNormal) << choice.row;
  }
  for (int row = 12; row <= 25; ++row) EXPECT_EQ(h.Row(row), std::string(80, ' ')) << row;
}

TEST(MainMenuTest, EachChoiceShowsTheWaitNoticeAndStartsItsProgram) {
  const struct {
    char key;
    std::string program;
  } cases[] = {{'a', "VELKB"}, {'A', "VELKB"}, {'b', "VELKA"},
               {'B', "VELKA"}, {'c', "MARSO"}, {'C', "MARSO"}};
  for (const auto& c : cases) {
    ProgramHarness h;
    h.keys.Press(key::Char(c.key));
    const RunOutcome out = RunMenu(h);
    EXPECT_EQ(out.kind, RunKind::kHandedOver) << c.key;
    EXPECT_EQ(out.program, c.program) << c.key;
    EXPECT_EQ(h.Text(13, 26, 26), "One moment, please ... ...") << c.key;
    EXPECT_FALSE(h.screen().cursor_visible());
    EXPECT_EQ(h.Row(1), std::string(80, ' '));
  }
}

TEST(MainMenuTest, EscEndsTheCourseWithStatusZeroAndStartsNothing) {
  ProgramHarness h;
  h.keys.Press(key::kEscKey);
  const RunOutcome out = RunMenu(h);
  EXPECT_EQ(out.kind, RunKind::kEnded);
  EXPECT_EQ(out.status, 0);
  EXPECT_TRUE(out.program.empty());
  EXPECT_TRUE(h.keys.sounds().empty());
}

TEST(MainMenuTest, KeysNotOfferedClickAndTheMenuWaitsOn) {
  ProgramHarness h;
  h.keys.Press("d");
  h.keys.Press(key::kEnterKey);
  h.keys.Press(key::kUp);
  h.keys.Press(key::kUnknown);  // Alt with a key, say
  h.keys.Press("c");
  const RunOutcome out = RunMenu(h);
  EXPECT_EQ(out.kind, RunKind::kHandedOver);
  EXPECT_EQ(out.program, "MARSO");
  EXPECT_EQ(h.keys.sounds(), (std::vector<console::Sound>(4, {100, 0.2})));
}

TEST(MainMenuTest, ARejectedKeyLeavesTheMenuOnTheScreen) {
  ProgramHarness h;
  h.keys.Press(key::kLeft);
  EXPECT_EQ(RunMenu(h).kind, RunKind::kWaiting);
  EXPECT_EQ(h.Text(9, 28, 20), "[C]   Score Analysis");
  EXPECT_EQ(h.Row(13), std::string(80, ' '));
  EXPECT_TRUE(h.screen().cursor_visible());
}

TEST(MainMenuTest, AProgramThatIsNotInstalledEndsInTheTrapWithError53) {
  ProgramHarness h({"MARSO", "ZORIN"});
  h.keys.Type("a");
  EXPECT_EQ(RunMenu(h).kind, RunKind::kWaiting);
  EXPECT_EQ(h.Text(12, 12, 9), "Error 53 ");
}

}  // namespace
}  // namespace zorin
