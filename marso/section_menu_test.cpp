#include "marso/section_menu.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "console/colors.h"
#include "console/key.h"
#include "program/testing/program_harness.h"

namespace marso {
namespace {

using console::kHighlight;
using console::kNormal;
using program::FrameSettings;
using program::RunOutcome;
using program::test_support::ProgramHarness;
using RunKind = RunOutcome::Kind;
namespace key = console::key;

RunOutcome RunMenu(ProgramHarness& h) {
  return h.Run(FrameSettings::Menu(), MakeSectionMenu);
}

// Every cell of the screen with the cursor, to tell whether anything changed.
struct ScreenState {
  std::vector<console::Cell> cells;
  int row, col;
  bool visible;
  friend bool operator==(const ScreenState&, const ScreenState&) = default;
};

ScreenState StateOf(const console::Screen& s) {
  ScreenState state{{}, s.cursor_row(), s.cursor_col(), s.cursor_visible()};
  for (int r = 1; r <= console::Screen::kRows; ++r) {
    for (int c = 1; c <= console::Screen::kCols; ++c) state.cells.push_back(s.At(r, c));
  }
  return state;
}

TEST(SectionMenuTest, DrawsTheTitleAndTheFourChoicesThenWaits) {
  ProgramHarness h;
  EXPECT_EQ(RunMenu(h).kind, RunKind::kWaiting);

  EXPECT_EQ(h.Text(1, 22, 33), " Score Analysis: Diagnostic Test ");
  EXPECT_EQ(h.Text(1, 1, 21), std::string(21, ' '));
  EXPECT_EQ(h.Text(1, 55, 26), std::string(26, ' '));
  for (int col = 22; col <= 54; ++col) EXPECT_EQ(h.ColorAt(1, col), kHighlight) << col;
  EXPECT_EQ(h.ColorAt(1, 55), kNormal);

  const struct {
    int row;
    std::string text;
  } choices[] = {{5, "[A]   Verbal section"},
                 {7, "[B]   Math section"},
                 {9, "[C]   TSWE section"},
                 {11, "[Esc] Quit to main menu"}};
  for (const auto& choice : choices) {
    const int length = static_cast<int>(choice.text.size());
    EXPECT_EQ(h.Text(choice.row, 28, length), choice.text);
    EXPECT_EQ(h.Text(choice.row, 1, 27), std::string(27, ' ')) << choice.row;
    EXPECT_EQ(h.ColorAt(choice.row, 28), kNormal) << choice.row;
    EXPECT_EQ(h.ColorAt(choice.row, 27 + length), kNormal) << choice.row;
  }
  // No rule line, no legend: everything below the last choice stays blank.
  for (int row = 12; row <= 25; ++row) EXPECT_EQ(h.Row(row), std::string(80, ' ')) << row;
  EXPECT_TRUE(h.keys.sounds().empty());
}

TEST(SectionMenuTest, EachOfferedKeyShowsTheWaitNoticeAndStartsItsProgram) {
  const struct {
    console::KeyCode key;
    std::string program;
  } cases[] = {{"a", "MARSOV"}, {"A", "MARSOV"}, {"b", "MARSOM"},        {"B", "MARSOM"},
               {"c", "MARSOT"}, {"C", "MARSOT"}, {key::kEscKey, "ZORIN"}};
  for (const auto& c : cases) {
    ProgramHarness h;
    h.keys.Press(c.key);
    const RunOutcome out = RunMenu(h);
    EXPECT_EQ(out.kind, RunKind::kHandedOver) << c.program;
    EXPECT_EQ(out.program, c.program);
    // The notice stands alone on a cleared screen, the cursor hidden.
    EXPECT_EQ(h.Text(13, 26, 26), "One moment, please ... ...") << c.program;
    EXPECT_EQ(h.ColorAt(13, 26), kNormal);
    EXPECT_FALSE(h.screen().cursor_visible());
    EXPECT_EQ(h.Row(1), std::string(80, ' '));
    EXPECT_EQ(h.Row(5), std::string(80, ' '));
    EXPECT_TRUE(h.keys.sounds().empty());
  }
}

TEST(SectionMenuTest, KeysNotOfferedOnlyClickAndLeaveTheScreenAsItWas) {
  const console::KeyCode rejected[] = {
      "d",           "1", key::kEnterKey, key::kUp, key::kLeft, "H", key::Special(key::kScanF1),
      key::kUnknown, " "};
  ProgramHarness before;
  RunMenu(before);
  const ScreenState menu = StateOf(before.screen());
  for (const console::KeyCode& k : rejected) {
    ProgramHarness h;
    h.keys.Press(k);
    EXPECT_EQ(RunMenu(h).kind, RunKind::kWaiting);
    EXPECT_EQ(h.keys.sounds(), (std::vector<console::Sound>{{100, 0.2}}));
    EXPECT_TRUE(StateOf(h.screen()) == menu) << "key of " << k.size() << " characters";
  }
}

TEST(SectionMenuTest, KeysAreTakenOneAtATimeARejectedKeyThenBStartsTheMathAnalysis) {
  ProgramHarness h;
  h.keys.Type("xB");
  const RunOutcome out = RunMenu(h);
  EXPECT_EQ(out.kind, RunKind::kHandedOver);
  EXPECT_EQ(out.program, "MARSOM");
  EXPECT_EQ(h.keys.sounds().size(), 1u);
}

TEST(SectionMenuTest, AnAnalysisProgramThatIsNotInstalledEndsInTheTrapWithError53) {
  ProgramHarness h({"MARSO", "MARSOM", "MARSOT", "ZORIN"});
  h.keys.Type("A");
  EXPECT_EQ(RunMenu(h).kind, RunKind::kWaiting);
  // "Error" directly followed by the number text on a cleared screen.
  EXPECT_EQ(h.Text(12, 12, 9), "Error 53 ");
  EXPECT_EQ(h.Text(12, 1, 11), std::string(11, ' '));
  EXPECT_EQ(h.Row(13), std::string(80, ' '));
  EXPECT_EQ(h.Text(24, 12, 32), " Hit any key to continue ... ...");

  ProgramHarness ended({"MARSO", "ZORIN"});
  ended.keys.Type("ak");
  const RunOutcome out = RunMenu(ended);
  EXPECT_EQ(out.kind, RunKind::kEnded);
  EXPECT_NE(out.status, 0);
}

TEST(SectionMenuTest, OnlyItsFourKeysNameAProgram) {
  EXPECT_EQ(SectionMenuProgramFor("a"), "MARSOV");
  EXPECT_EQ(SectionMenuProgramFor("C"), "MARSOT");
  EXPECT_EQ(SectionMenuProgramFor(key::kEscKey), "ZORIN");
  // Esc's code 27 as the scan code of a special key is no Esc; nor is "A" as a scan code.
  EXPECT_FALSE(SectionMenuProgramFor(key::Special(27)).has_value());
  EXPECT_FALSE(SectionMenuProgramFor(key::Special('A')).has_value());
  EXPECT_FALSE(SectionMenuProgramFor("D").has_value());
}

}  // namespace
}  // namespace marso
