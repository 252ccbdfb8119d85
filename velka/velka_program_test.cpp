#include "velka/velka_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/colors.h"
#include "console/key.h"
#include "console/testing/test_console.h"
#include "velka/testing/velka_harness.h"

namespace velka {
namespace {

using console::kAccent;
using console::kHighlight;
using program::RunOutcome;
using test_support::VelkaHarness;
namespace key = console::key;

// Keys as the test console takes them: "^" stands for the Up arrow, "\r" for Enter.
void Press(VelkaHarness& h, const std::string& keys) {
  for (const char c : keys) h.keys.Press(c == '^' ? key::kUp : key::Char(c));
}

// Both pages of the introduction: any key on the first, Enter on the second.
const std::string kIntroduction = "x\r";
// The Testing pass after the introduction: one guide page before each question from the second.
const std::string kTestingPass =
    "D\r"
    "xA\r"
    "xC\r"
    "xP\r"
    "xE\r"
    "xB\r"
    "xC\r"
    "xA\r";
// The Learning pass: question 1 wrong, tried again and right; 2 to 7 right; 8 passed. Each
// choice is followed by the key for its verdict.
const std::string kLearningPass =
    "Ax"
    "y"
    "Dx\r"
    "Bx\r"
    "Cx\r"
    "Bx\r"
    "Ex\r"
    "Bx\r"
    "Cx\r"
    "P\r";
const std::string kEndOfLearning = "x";

std::string QuestionTitle(const std::string& mode) {
  return " User's Guide: " + mode;
}

TEST(VelkaProgramTest, WholeFlowFromTheFirstGuidePageToTheHandOverToZorin) {
  const struct {
    std::string keys;
    std::function<void(const VelkaHarness&)> check;
  } checkpoints[] = {
      {"",
       [](const VelkaHarness& h) {
         EXPECT_TRUE(h.ShowsPage(50, 1));
         EXPECT_EQ(h.Text(24, 6, 51),
                   std::string(10, ' ') + "Hit any key to continue ... ..." + std::string(10, ' '));
       }},
      {kIntroduction,
       [](const VelkaHarness& h) {
         EXPECT_EQ(h.Text(1, 48, 29), QuestionTitle("Testing Mode ") + " ");
         EXPECT_EQ(h.ColorAt(1, 75), kHighlight);
         EXPECT_EQ(h.Text(1, 21, 11), "QUESTION 1 ");
         EXPECT_EQ(h.Text(7, 16, 7), "Stem 1 ");
       }},
      {kIntroduction + "D\r", [](const VelkaHarness& h) { EXPECT_TRUE(h.ShowsPage(10, 1)); }},
      {kIntroduction + kTestingPass,
       [](const VelkaHarness& h) {
         // The Learning pass begins at once, with the Testing answer highlighted.
         EXPECT_EQ(h.Text(1, 48, 29), QuestionTitle("Learning Mode "));
         EXPECT_EQ(h.Text(1, 21, 11), "QUESTION 1 ");
         EXPECT_EQ(h.ColorAt(14, 16), kAccent);  // (D)
         EXPECT_EQ(h.AnswersOnFile(), "--------");
       }},
      {kIntroduction + kTestingPass + kLearningPass,
       [](const VelkaHarness& h) {
         EXPECT_EQ(h.Text(12, 25, 22), "End of Learning Mode  ");
         EXPECT_EQ(h.Text(24, 16, 31), "Hit any key to continue ... ...");
         EXPECT_EQ(h.AnswersOnFile(), "--------");
       }},
      {kIntroduction + kTestingPass + kLearningPass + kEndOfLearning,
       [](const VelkaHarness& h) {
         EXPECT_TRUE(h.ShowsPage(51, 1));
         // The first answer of each Learning visit, not the answer reached with the hints.
         EXPECT_EQ(h.AnswersOnFile(), "ABCBEBCP");
       }},
      {kIntroduction + kTestingPass + kLearningPass + kEndOfLearning + "x\r\r",
       [](const VelkaHarness& h) {
         EXPECT_EQ(h.Text(1, 15, 37), " Your Score Analysis: Verbal Test One");
       }},
  };
  for (const auto& point : checkpoints) {
    SCOPED_TRACE(::testing::Message() << "after " << point.keys.size() << " keys");
    VelkaHarness h;
    Press(h, point.keys);
    EXPECT_EQ(h.RunVelka().kind, RunOutcome::Kind::kWaiting);
    EXPECT_FALSE(h.keys.keys_left());
    point.check(h);
  }

  VelkaHarness h;
  Press(h, kIntroduction + kTestingPass + kLearningPass + kEndOfLearning + "x\r\r\r");
  const RunOutcome outcome = h.RunVelka();
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kHandedOver);
  EXPECT_EQ(outcome.program, "zorin");
  EXPECT_EQ(h.Text(12, 20, 26), "One moment, please ... ...");
  EXPECT_EQ(h.AnswersOnFile(), "ABCBEBCP");
}

TEST(VelkaProgramTest, AnswersFromTheFileAreHighlightedInTheTestingPass) {
  VelkaHarness h("B-------");
  Press(h, kIntroduction);
  h.RunVelka();
  EXPECT_EQ(h.ColorAt(10, 16), kAccent);          // (B)
  EXPECT_EQ(h.ColorAt(8, 16), console::kNormal);  // (A)
}

// Leaving the first section at question 1 skips questions 2 to 4 and their guide files, which
// the Learning pass then shows before their questions.
TEST(VelkaProgramTest, GuideFilesSkippedInTheTestingPassComeInTheLearningPass) {
  // Up and Y at question 1; then the guide page of 5 and the questions 5 to 8.
  const std::string testing = kIntroduction + "D^y" + "xE\rxB\rxC\rxA\r";
  const struct {
    std::string keys;
    int file;      // the guide page shown, or 0
    int question;  // else the question on the screen, in the Learning pass
  } cases[] = {
      {kIntroduction + "D^y", 21, 0},
      {testing, 0, 1},
      {testing + "P\r", 10, 0},
      {testing + "P\rx", 0, 2},
      {testing + "P\rxP\r", 5, 0},
      {testing + "P\rxP\rxP\r", 7, 0},
      {testing + "P\rxP\rxP\rxP\r", 0, 5},  // file 21 came in the Testing pass
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "after " << c.keys.size() << " keys");
    VelkaHarness h;
    Press(h, c.keys);
    EXPECT_EQ(h.RunVelka().kind, RunOutcome::Kind::kWaiting);
    EXPECT_FALSE(h.keys.keys_left());
    if (c.file != 0) {
      EXPECT_TRUE(h.ShowsPage(c.file, 1));
    } else {
      EXPECT_EQ(h.Text(1, 48, 29), QuestionTitle("Learning Mode "));
      const std::string number = "QUESTION " + std::to_string(c.question) + " ";
      EXPECT_EQ(h.Text(1, 21, 11), number);
    }
  }
}

// Up and Y leave the section: 1-4 go on with question 5, 5-6 with question 7, and 7-8 end
// the pass.
TEST(VelkaProgramTest, LeavingASectionGoesOnAfterItsLastQuestion) {
  const std::string to_question_4 = kIntroduction + "D\rxA\rxC\rx";
  const std::string learning = kIntroduction + kTestingPass;
  const struct {
    std::string keys;
    int file;      // the guide page shown next, or 0
    int question;  // else the Learning-pass question on the screen; 0 for the end of that pass
  } cases[] = {
      {to_question_4 + "B^y", 21, 0},
      {to_question_4 + "B\rxE^y", 31, 0},
      {to_question_4 + "B\rxE\rxB^y", 31, 0},
      {to_question_4 + "B\rxE\rxB\rxC^y", 0, 1},
      {to_question_4 + "B\rxE\rxB\rxC\rxA^y", 0, 1},
      {learning + "P^yP^y", 0, 7},
      {learning + "P^yP^yP^y", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "after " << c.keys.size() << " keys");
    VelkaHarness h;
    Press(h, c.keys);
    EXPECT_EQ(h.RunVelka().kind, RunOutcome::Kind::kWaiting);
    EXPECT_FALSE(h.keys.keys_left());
    if (c.file != 0) {
      EXPECT_TRUE(h.ShowsPage(c.file, 1));
    } else if (c.question != 0) {
      EXPECT_EQ(h.Text(1, 48, 29), QuestionTitle("Learning Mode "));
      EXPECT_EQ(h.Text(1, 21, 11), "QUESTION " + std::to_string(c.question) + " ");
    } else {
      EXPECT_EQ(h.Text(12, 25, 22), "End of Learning Mode  ");
    }
  }
}

// The time limit only feeds the figure, which goes on below zero; the question stays open.
TEST(VelkaProgramTest, MinutesLeftGoBelowZeroAndNeverEndThePass) {
  const struct {
    double minutes;
    std::string figure;
  } cases[] = {{29.5, " 1 "}, {30.5, " 0 "}, {31.2, "-1 "}, {32.5, "-2 "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minutes);
    VelkaHarness h;
    Press(h, kIntroduction);
    h.keys.RunUntil(c.minutes * 60);
    EXPECT_EQ(h.RunVelka().kind, RunOutcome::Kind::kWaiting);
    EXPECT_EQ(h.Text(2, 51, 3), c.figure);
    EXPECT_EQ(h.ColorAt(2, 52), kAccent);
    EXPECT_EQ(h.Text(2, 55, 12), "MINUTES LEFT");
    EXPECT_EQ(h.Text(1, 21, 11), "QUESTION 1 ");
  }

  VelkaHarness h;
  Press(h, kIntroduction);
  h.keys.PressAt(40 * 60, key::Char('d'));
  EXPECT_EQ(h.RunVelka().kind, RunOutcome::Kind::kWaiting);
  EXPECT_EQ(h.Text(24, 76, 3), " 2 ");  // the answer was taken; the legend offers question 2
  EXPECT_EQ(h.ColorAt(14, 16), kAccent);
}

TEST(VelkaProgramTest, TypedNumbersRunFromOneToEightWithTheFirstDigitEchoedAtColumn76) {
  const struct {
    std::string keys;
    int file;  // the guide page the keys lead to, or 0
  } cases[] = {
      {kIntroduction + "D6", 0},
      {kIntroduction + "D6\r", 22},
      {kIntroduction + "D9\r", 10},  // not valid: on to the next question
      {kIntroduction + "D08", 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "after " << c.keys.size() << " keys");
    VelkaHarness h;
    Press(h, c.keys);
    EXPECT_EQ(h.RunVelka().kind, RunOutcome::Kind::kWaiting);
    if (c.file == 0) {
      EXPECT_EQ(h.Text(24, 75, 5), ": 6  ");
      for (int col = 76; col <= 78; ++col) EXPECT_EQ(h.ColorAt(24, col), kHighlight) << col;
    } else {
      EXPECT_TRUE(h.ShowsPage(c.file, 1));
    }
  }
}

TEST(VelkaProgramTest, QuestionSixTakesNoE) {
  VelkaHarness h;
  Press(h, kIntroduction + "D6\rxE");  // question 6 by number, past its guide page
  EXPECT_EQ(h.RunVelka().kind, RunOutcome::Kind::kWaiting);
  EXPECT_EQ(h.Text(1, 21, 11), "QUESTION 6 ");
  ASSERT_FALSE(h.keys.sounds().empty());
  EXPECT_EQ(h.keys.sounds().back().hertz, 200);
  EXPECT_EQ(h.Text(23, 1, 80), std::string(80, ' '));  // still the answer wait: no legend
}

// Questions 5 and 6 are tutored as Math questions: no explanation of the wrong choice.
TEST(VelkaProgramTest, QuestionFiveIsTutoredAsAMathQuestion) {
  VelkaHarness h;
  // Testing pass; in the Learning pass question 1 passed and its section left; 5 answered wrong.
  Press(h, kIntroduction + kTestingPass + "P^yAx");
  EXPECT_EQ(h.RunVelka().kind, RunOutcome::Kind::kWaiting);
  EXPECT_EQ(h.Text(1, 21, 11), "QUESTION 5 ");
  EXPECT_EQ(h.Row(9), std::string(80, ' '));
  EXPECT_EQ(h.Text(16, 16, 5), "HINT:");
  EXPECT_EQ(h.Text(24, 16, 31), "Try this question again [Y/N]? ");
}

// Nothing is cleared before the first guide page: a missing answers file is reported over
// whatever the screen held when the program started.
TEST(VelkaProgramTest, StartsWithoutClearingTheScreen) {
  VelkaHarness h;
  std::filesystem::remove(h.PathOf("T1A"));
  h.console.Locate(3, 1);
  h.console.Print("left by the menu");
  EXPECT_EQ(h.RunVelka().kind, RunOutcome::Kind::kWaiting);
  EXPECT_EQ(h.Text(3, 1, 16), "left by the menu");
  EXPECT_EQ(h.Text(12, 22, 5), "Error");
  EXPECT_EQ(h.Text(12, 47, 4), " 53 ");
}

// A console whose terminal goes away once the scripted keys are used up.
class HangingUpConsole : public console::TestConsole {
 public:
  console::KeyCode NextKey(double max_wait_seconds) override {
    if (!keys_left()) throw console::ConsoleClosed{1};
    return TestConsole::NextKey(max_wait_seconds);
  }
};

TEST(VelkaProgramTest, HangUpKeepsTheAnswersInTheGuidesAnswersFile) {
  VelkaHarness h("-----A--");
  HangingUpConsole terminal;
  for (const char c : kIntroduction + "C\rxE") terminal.Press(key::Char(c));
  console::Console console(terminal);
  const RunOutcome outcome = program::test_support::RunUntilWaiting(
      console, h.files, h.launcher,
      program::FrameSettings::TestEngine(program::ContinueForm::kPadded),
      [](program::Frame& frame) { return std::make_unique<VelkaProgram>(frame); });
  EXPECT_EQ(outcome.kind, RunOutcome::Kind::kClosed);
  EXPECT_EQ(h.AnswersOnFile(), "CE---A--");
}

}  // namespace
}  // namespace velka
