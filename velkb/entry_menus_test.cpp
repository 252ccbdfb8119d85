/*
 * Plays scripted keys through the whole program on a test console and checks the screen, the
 * sounds and the answers file T1B afterwards. A run whose keys are used up while the program still
 * waits ends as kWaiting, which leaves the current screen standing for the checks. Where a moment
 * within a run matters, a SoundWitness copies a row at each sound, or an injected file fault stops
 * the run at that point.
 */
#include "velkb/entry_menus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/colors.h"
#include "program/testing/fault_injecting_file_system.h"
#include "velkb/testing/velkb_harness.h"

namespace velkb {
namespace {

namespace key = console::key;
using console::kAccent;
using console::kHighlight;
using program::RunOutcome;
using test_support::VelkbHarness;

const std::string kAllDashes(100, '-');

// Counts only the click for a refused key; the beep and the erase tones are different sounds.
int Clicks(const VelkbHarness& h) {
  int clicks = 0;
  for (const console::Sound& s : h.keys.sounds()) clicks += s == console::Sound{200, 0.2};
  return clicks;
}

// Anything but a dash counts as an answer here: a passed question (P), an empty line at question
// 100, and a file with no lines at all bring up the full menu too.
TEST(EntryMenusTest, FullMenuOnlyWhenSomeAnswerIsNotADash) {
  const struct {
    std::vector<std::string> answers;  // empty: an empty answers file
    bool full;
  } cases[] = {
      {VelkbHarness::AnswersWith({}), false},
      {VelkbHarness::AnswersWith({{60, "C"}}), true},
      {VelkbHarness::AnswersWith({{1, "P"}}), true},
      {VelkbHarness::AnswersWith({{100, ""}}), true},
      {{}, true},
  };
  for (const auto& c : cases) {
    VelkbHarness h;
    h.WriteFile("T1B", c.answers.empty() ? "" : engine::test_support::Lines(c.answers));
    EXPECT_EQ(h.RunVelkb().kind, RunOutcome::Kind::kWaiting);
    EXPECT_EQ(h.Text(1, 25, 17), " Diagnostic Test ");
    EXPECT_EQ(h.ColorAt(1, 25), kHighlight);
    EXPECT_EQ(h.Text(5, 25, 15), "[A]   Take test");
    if (c.full) {
      EXPECT_EQ(h.Text(7, 25, 28), "[B]   Erase existing answers");
      EXPECT_EQ(h.Text(9, 25, 23), "[Esc] Quit to main menu");
    } else {
      EXPECT_EQ(h.Text(7, 25, 31), "[Esc] Quit to main menu        ");
      EXPECT_EQ(h.Row(9), std::string(80, ' '));
    }
  }
}

TEST(EntryMenusTest, EraseBeepsBuzzesWritesDashesAndLeavesTheShortMenu) {
  VelkbHarness h(VelkbHarness::AnswersWith({{3, "A"}, {50, "P"}}));
  // The first b erases. The capital B then arrives at the short menu, which does not offer it, so
  // it must click and erase nothing.
  h.keys.Type("bB");
  h.RunVelkb();
  EXPECT_EQ(h.AnswersOnFile(), kAllDashes);
  // The short menu's 31 columns on row 7 have to cover the 26 characters of the removal message,
  // and its blanks on row 9 the old Esc line.
  EXPECT_EQ(h.Text(7, 25, 31), "[Esc] Quit to main menu        ");
  EXPECT_EQ(h.Text(9, 25, 30), std::string(30, ' '));
  const auto& sounds = h.keys.sounds();
  ASSERT_EQ(sounds.size(), 102u);  // the beep, 100 short tones, and the click for the second B
  EXPECT_TRUE(sounds[0].beep());
  for (int i = 1; i <= 100; ++i)
    EXPECT_EQ(sounds[static_cast<std::size_t>(i)], (console::Sound{50, 0.1}));
  EXPECT_EQ(sounds[101], (console::Sound{200, 0.2}));
}

TEST(EntryMenusTest, EraseBeepsBeforeItsMessageAndBuzzesWhileItStands) {
  VelkbHarness h(VelkbHarness::AnswersWith({{3, "A"}}));
  test_support::SoundWitness terminal(7);
  terminal.Type("b");
  h.RunVelkbOn(terminal);
  // One beep and 100 tones, with no click, because the only key typed is one the menu offers.
  ASSERT_EQ(terminal.row_at_sound.size(), 101u);
  // Index 0 is the beep, sounded before the message is printed, so row 7 still shows the menu
  // line. Offset 24 in the row is column 25 on the screen.
  EXPECT_EQ(terminal.row_at_sound[0].substr(24, 28), "[B]   Erase existing answers");
  for (std::size_t i = 1; i <= 100; ++i)
    EXPECT_EQ(terminal.row_at_sound[i].substr(24, 36), "Answers have been removed.          ");
}

TEST(EntryMenusTest, EraseMessageStandsInTheAccentColourOverTheMenuLine) {
  VelkbHarness h(VelkbHarness::AnswersWith({{3, "A"}}));
  // The first opening of T1B for writing fails. Without this fault the short menu would be drawn
  // over row 7 straight after the write, and the message could not be seen at the end of the run.
  h.files.Fail(program::FaultInjectingFileSystem::Operation::kOpenForWriting, 70, 0, 1, "T1B");
  h.keys.Type("b");
  h.RunVelkb();  // the write fails, so the trap shows its error over the message
  EXPECT_EQ(h.Text(7, 25, 36), "Answers have been removed.          ");
  EXPECT_EQ(h.ColorAt(7, 25), kAccent);
  EXPECT_EQ(h.Text(12, 22, 5), "Error");
}

TEST(EntryMenusTest, ModeScreenLines) {
  VelkbHarness h;
  h.keys.Type("A");
  h.RunVelkb();
  EXPECT_EQ(h.Text(1, 25, 17), " Diagnostic Test ");
  EXPECT_EQ(h.Text(4, 16, 36), "[A] Testing Mode (timed): You can go");
  EXPECT_EQ(h.Text(19, 16, 33), "    and explanations are offered.");
  EXPECT_EQ(h.Text(22, 16, 29), "[C] Return to previous screen");
}

TEST(EntryMenusTest, ReturnFromTheModeScreenReadsTheAnswersFileAgain) {
  VelkbHarness h;
  // The second read of the answers file meets a drive that is not ready.
  h.files.Fail(program::FaultInjectingFileSystem::Operation::kOpenForReading, 71, 1, 1, "T1B");
  // The a passes the start screen and the c leaves the mode screen, which begins a new pass of
  // ShowStartScreen and with it the second read.
  h.keys.Type("ac");
  h.RunVelkb();
  EXPECT_EQ(h.Text(12, 26, 14), "Disk Not Ready");
}

// ShowStartScreen draws the title before it reads the file and the menu after it, so the notice in
// between costs the title but not the menu.
TEST(EntryMenusTest, AfterADriveNotReadyTheStartScreenGoesOnWithoutItsTitle) {
  VelkbHarness h;
  h.files.Fail(program::FaultInjectingFileSystem::Operation::kOpenForReading, 71, 0, 1, "T1B");
  h.keys.Type("x");
  h.RunVelkb();
  EXPECT_EQ(h.Row(1), std::string(80, ' '));
  EXPECT_EQ(h.Text(5, 25, 15), "[A]   Take test");
}

TEST(EntryMenusTest, OtherKeysClickOnBothScreens) {
  VelkbHarness h;
  h.keys.Type("bD");
  h.keys.Press(key::kUp);
  h.keys.Type("a");  // the mode screen
  h.keys.Type("D");
  h.keys.Press(key::kLeft);
  h.RunVelkb();
  // b, D and Up click on the start screen, D and Left on the mode screen, which makes 5. The b
  // counts because this harness starts with no answers to erase; the a is a choice and makes no
  // click.
  EXPECT_EQ(Clicks(h), 5);
  EXPECT_EQ(h.Text(22, 16, 29), "[C] Return to previous screen");
}

TEST(EntryMenusTest, EscAndNoLeavesTheScreenWithItsBottomRowsBlank) {
  // The empty string stays on the start screen, and "a" moves on to the mode screen before Esc.
  for (const std::string& before : {std::string(""), std::string("a")}) {
    VelkbHarness h;
    h.keys.Type(before);
    h.keys.Press(key::kEscKey);
    h.keys.Type("n");
    h.RunVelkb();
    EXPECT_EQ(h.Row(23), std::string(80, ' '));
    EXPECT_EQ(h.Row(24), std::string(80, ' '));
    // Row 5 tells the screens apart: the start screen has its [A] line there, while the mode
    // screen has lines on rows 4 and 6 and nothing between.
    EXPECT_EQ(h.Text(5, 25, 1), before.empty() ? "[" : " ");
    if (!before.empty()) {
      EXPECT_EQ(h.Text(22, 16, 3), "[C]");
    }
  }
}

TEST(EntryMenusTest, EscAndYesWritesTheLoadedAnswersAndLeaves) {
  VelkbHarness h;
  h.WriteFile("T1B", "");  // nothing loaded: every question is written as not answered
  h.keys.Press(key::kEscKey);
  h.keys.Type("y");
  const RunOutcome outcome = h.RunVelkb();
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kHandedOver);
  EXPECT_EQ(outcome.program, "ZORIN");
  // The file was empty before the run, so a hundred dashes can only come from the write on
  // leaving.
  EXPECT_EQ(h.AnswersOnFile(), kAllDashes);
}

TEST(EntryMenusTest, MissingAnswersFileEndsTheProgram) {
  VelkbHarness h;
  // The harness has already put an answers file in place, so it is removed to set up the case.
  std::remove(h.PathOf("T1B").c_str());
  h.keys.Type("x");
  const RunOutcome outcome = h.RunVelkb();
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kEnded);
  EXPECT_EQ(outcome.status, 1);
  // The failed read must not leave a new, empty answers file behind.
  EXPECT_FALSE(h.FileExists("T1B"));
}

}  // namespace
}  // namespace velkb
