// Learning Mode of the diagnostic test: the tutoring step, five tries, first answers, run ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "console/colors.h"
#include "console/glyphs.h"
#include "velkb/testing/velkb_harness.h"

namespace velkb {
namespace {

namespace key = console::key;
using console::kAccent;
using console::kHighlight;
using console::kNormal;
using program::RunOutcome;
using test_support::VelkbHarness;

using Keys = std::function<void(VelkbHarness&)>;
std::unique_ptr<VelkbHarness> After(const Keys& keys) {
  auto h = std::make_unique<VelkbHarness>();
  keys(*h);
  h->outcome = h->RunVelkb();
  return h;
}

// Learning Mode from the mode screen, then these keys at question 1 (key letter D).
Keys AtQuestionOne(const std::string& typed) {
  return [typed](VelkbHarness& h) {
    h.TypeStartLearning();
    h.keys.Type(typed);
  };
}

// Leaves with the quit prompt, so that the answers file shows what was recorded.
std::string FileAfter(const std::string& typed) {
  auto h = After([&](VelkbHarness& hh) {
    AtQuestionOne(typed)(hh);
    hh.keys.Press(key::kEscKey);
    hh.keys.Type("y");
  });
  EXPECT_EQ(h->outcome.kind, RunOutcome::Kind::kHandedOver) << typed;
  return h->AnswersOnFile().substr(0, 3);
}

TEST(LearningModeTest, LearningEntryShowsTheNoticeAndHidesTheCursor) {
  auto h = After(AtQuestionOne(""));
  EXPECT_EQ(h->Text(1, 21, 11), "QUESTION 1 ");
  EXPECT_FALSE(h->screen().cursor_visible());
  EXPECT_EQ(h->Text(2, 51, 16), std::string(16, ' '));  // no minutes left in Learning Mode
}

TEST(LearningModeTest, RightFirstTry) {
  auto verdict = After(AtQuestionOne("d"));
  EXPECT_EQ(verdict->Text(22, 16, 12), "(D) Correct!");
  EXPECT_EQ(verdict->ColorAt(22, 16), kAccent);
  ASSERT_EQ(verdict->keys.sounds().size(), 1u);
  EXPECT_TRUE(verdict->keys.sounds()[0].beep());
  EXPECT_EQ(verdict->Text(24, 16, 31), "Hit any key to continue ... ...");

  auto shown = After(AtQuestionOne("dx"));
  EXPECT_EQ(shown->Text(7, 16, 6), "Stem 1");
  EXPECT_EQ(shown->Row(9), std::string(80, ' '));
  EXPECT_EQ(shown->Text(16, 16, 19), "CORRECT ANSWER  D :");
  EXPECT_EQ(shown->ColorAt(16, 16), kNormal);
  EXPECT_EQ(shown->ColorAt(16, 31), kHighlight);
  EXPECT_EQ(shown->Text(17, 16, 6), "Why 1D");
  EXPECT_EQ(shown->Text(24, 2, 1), "[");  // the post-answer wait
  EXPECT_EQ(FileAfter("dx"), "D--");
}

TEST(LearningModeTest, WrongFirstTryOfAVerbalQuestion) {
  auto verdict = After(AtQuestionOne("a"));
  EXPECT_EQ(verdict->Text(22, 16, 10), "(A) Wrong.");
  ASSERT_EQ(verdict->keys.sounds().size(), 1u);
  EXPECT_EQ(verdict->keys.sounds()[0], (console::Sound{50, 6}));

  auto shown = After(AtQuestionOne("ax"));
  EXPECT_EQ(shown->Text(9, 16, 36), "EXPLANATION OF INCORRECT ANSWER  A :");
  EXPECT_EQ(shown->Text(10, 16, 6), "Why 1A");
  EXPECT_EQ(shown->Text(16, 16, 5), "HINT:");
  EXPECT_EQ(shown->Text(17, 16, 6), "Hint 1");
  EXPECT_EQ(shown->ColorAt(17, 16), kAccent);
  EXPECT_EQ(shown->Text(24, 16, 34), "Try this question again [Y/N]?  N ");
  EXPECT_EQ(shown->ColorAt(24, 47), kHighlight);
}

TEST(LearningModeTest, VerdictStandsOnRowTwentyTwoWhenItsSoundBegins) {
  const struct {
    const char* typed;
    const char* verdict;
  } cases[] = {{"d", "(D) Correct! "}, {"a", "(A) Wrong.   "}};
  for (const auto& c : cases) {
    VelkbHarness h;
    test_support::SoundWitness terminal(22);
    terminal.Type(std::string("ab") + c.typed);
    h.RunVelkbOn(terminal);
    ASSERT_EQ(terminal.row_at_sound.size(), 1u) << c.typed;
    EXPECT_EQ(terminal.row_at_sound[0].substr(15, 13), c.verdict) << c.typed;
  }
}

TEST(LearningModeTest, MathQuestionHasNoIncorrectExplanation) {
  // Question 1 passed, then Up and Y: question 46 (key letter D).
  const auto at_46 = [](const std::string& typed) {
    return [typed](VelkbHarness& h) {
      h.TypeStartLearning();
      h.keys.Type("p");
      h.keys.Press(key::kUp);
      h.keys.Type("y" + typed);
    };
  };
  auto wrong = After(at_46("ax"));
  EXPECT_EQ(wrong->Text(1, 21, 12), "QUESTION 46 ");
  EXPECT_EQ(wrong->Row(9), std::string(80, ' '));
  EXPECT_EQ(wrong->Text(16, 16, 5), "HINT:");
  EXPECT_EQ(wrong->Text(17, 16, 7), "Hint 46");

  auto right = After(at_46("dx"));
  EXPECT_EQ(right->Text(9, 16, 39), "CORRECT ANSWER  D  SOLUTION & STRATEGY:");
  EXPECT_EQ(right->ColorAt(9, 32), kHighlight);
  EXPECT_EQ(right->Text(10, 16, 7), "Why 46A");  // record line 8: the solution
  EXPECT_EQ(right->Text(15, 16, 7), "Why 46B");  // record line 9: the strategy, over row 15
  EXPECT_EQ(right->Row(21), std::string(80, ' '));
}

TEST(LearningModeTest, FifthWrongTryShowsTheCorrectAnswer) {
  std::string typed;
  for (int i = 0; i < 4; ++i) typed += "axy";
  auto fifth = After(AtQuestionOne(typed + "ax"));
  EXPECT_EQ(fifth->Text(9, 16, 36), "EXPLANATION OF INCORRECT ANSWER  A :");
  EXPECT_EQ(fifth->Text(16, 16, 19), "CORRECT ANSWER  D :");
  EXPECT_EQ(fifth->Text(17, 16, 6), "Why 1D");
  EXPECT_EQ(fifth->Text(24, 2, 1), "[");
  EXPECT_EQ(FileAfter(typed + "ax"), "A--");
}

TEST(LearningModeTest, NoAtTheRetryPromptEndsTheVisit) {
  auto h = After(AtQuestionOne("axnb"));
  EXPECT_EQ(h->Text(24, 2, 1), "[");
  int clicks = 0;
  for (const console::Sound& s : h->keys.sounds()) clicks += s == console::Sound{200, 0.2};
  EXPECT_EQ(clicks, 1);  // the letter at the post-answer wait
  EXPECT_EQ(FileAfter("axnb"), "A--");
}

TEST(LearningModeTest, RetryRedrawsWithTheTriedChoicesAndNoExplanationPages) {
  auto h = After([](VelkbHarness& hh) {
    hh.WriteFile("MESS1B9",
                 engine::test_support::ExplanationFile("1", std::vector<std::string>(9, "page")));
    hh.TypeStartLearning();
    hh.keys.Type("k");  // the page before question 1
    hh.keys.Type("axycxy");
  });
  EXPECT_EQ(h->Text(1, 21, 11), "QUESTION 1 ");
  EXPECT_EQ(h->ColorAt(8, 16), kAccent);   // A tried
  EXPECT_EQ(h->ColorAt(12, 16), kAccent);  // C tried and current
  EXPECT_EQ(h->ColorAt(10, 16), kNormal);
  EXPECT_EQ(h->Row(23), std::string(80, ' '));
}

TEST(LearningModeTest, AnswerReplacedOnTheQuestionCountsAsTried) {
  VelkbHarness h(VelkbHarness::AnswersWith({{1, "E"}}));  // the full menu, then Learning Mode
  h.keys.Type("ab");
  h.keys.Type("axy");  // A replaces the E from the file; then the retry
  h.RunVelkb();
  EXPECT_EQ(h.Text(1, 21, 11), "QUESTION 1 ");
  EXPECT_EQ(h.ColorAt(16, 16), kAccent);  // E
  EXPECT_EQ(h.ColorAt(8, 16), kAccent);   // A
  EXPECT_EQ(h.ColorAt(10, 16), kNormal);
}

TEST(LearningModeTest, PassGivesNoFeedbackAndIsTheFirstAnswer) {
  auto h = After(AtQuestionOne("p"));
  EXPECT_EQ(h->Text(24, 2, 1), "[");
  EXPECT_TRUE(h->keys.sounds().empty());
  EXPECT_EQ(FileAfter("p"), "P--");
}

TEST(LearningModeTest, NewVisitReplacesTheFirstAnswer) {
  // A wrong and kept, question 2 passed, then back to question 1 by number: right this time.
  const std::string typed = std::string("axn") + key::kEnter + "p1" + key::kEnter + "dx";
  EXPECT_EQ(FileAfter(typed), "DP-");
}

TEST(LearningModeTest, TestingAnswersStayForQuestionsNotVisitedInLearningMode) {
  auto h = After([](VelkbHarness& hh) {
    hh.TypeStartTesting();
    hh.keys.Type("bb");  // question 1 B (post-answer wait: B again, same answer)
    hh.keys.Press(key::kEnterKey);
    hh.keys.Type("c");  // question 2 C
    for (int i = 0; i < 3; ++i) {
      hh.keys.Press(key::kUp);
      hh.keys.Type("y");
      if (i < 2) hh.keys.Type("p");
    }
    hh.keys.Type("y");  // Go to Learning Mode
    hh.keys.Type("a");  // question 1 in Learning Mode: A, wrong
    hh.keys.Type("xn");
    hh.keys.Press(key::kEscKey);
    hh.keys.Type("y");
  });
  EXPECT_EQ(h->outcome.kind, RunOutcome::Kind::kHandedOver);
  EXPECT_EQ(h->AnswersOnFile().substr(0, 3), "AC-");
  EXPECT_EQ(h->AnswersOnFile().substr(45, 1), "P");  // passed in the Testing-Mode run
  EXPECT_EQ(h->AnswersOnFile().substr(75, 2), "P-");
}

// A Testing-Mode run from question 1: B on question 1, then every section left.
void ToTestingRunEnd(VelkbHarness& h) {
  h.TypeStartTesting();
  h.keys.Type("b");
  for (int i = 0; i < 3; ++i) {
    h.keys.Press(key::kUp);
    h.keys.Type("y");
    if (i < 2) h.keys.Type("p");
  }
}

TEST(LearningModeTest, GoToLearningModeShowsTheTestingAnswerHighlighted) {
  auto h = After([](VelkbHarness& hh) {
    ToTestingRunEnd(hh);
    hh.keys.Type("y");
  });
  EXPECT_EQ(h->Text(1, 21, 11), "QUESTION 1 ");
  EXPECT_EQ(h->ColorAt(10, 16), kAccent);  // B from the Testing-Mode run
  EXPECT_EQ(h->Text(2, 51, 16), std::string(16, ' '));
}

// A Learning-Mode run from question 1: A tried on question 1, then every section left.
Keys ToLearningRunEnd() {
  return [](VelkbHarness& h) {
    h.TypeStartLearning();
    h.keys.Type("axn");
    for (int i = 0; i < 3; ++i) {
      h.keys.Press(key::kUp);
      h.keys.Type("y");
      if (i < 2) h.keys.Type("p");
    }
  };
}

TEST(LearningModeTest, LeaveTestPrompt) {
  auto end = After(ToLearningRunEnd());
  EXPECT_EQ(end->Text(1, 25, 17), " Diagnostic Test ");
  EXPECT_EQ(end->Text(10, 25, 23), "End of Diagnostic Test ");
  EXPECT_EQ(end->Text(24, 25, 21), "Leave Test [Y/N]?  N ");
  EXPECT_EQ(end->ColorAt(24, 43), kHighlight);
  EXPECT_EQ(end->ColorAt(24, 1), kAccent);  // blanks written while the rule line's colour holds

  auto clicked = After([](VelkbHarness& h) {
    ToLearningRunEnd()(h);
    h.keys.Type("qy");
  });
  EXPECT_EQ(clicked->outcome.kind, RunOutcome::Kind::kHandedOver);
  EXPECT_EQ(clicked->AnswersOnFile().substr(0, 1), "A");
}

TEST(LearningModeTest, EscAndNoDrawsEachPromptAgain) {
  const struct {
    const char* wait;
    Keys to_wait;
    int row_24_length;
    std::string row_24;  // from column 1
  } cases[] = {
      {"continue after the verdict", AtQuestionOne("a"), 46,
       std::string(15, ' ') + "Hit any key to continue ... ..."},
      {"try this question again", AtQuestionOne("ax"), 49,
       std::string(15, ' ') + "Try this question again [Y/N]?  N "},
      // Row 24 is blanked whole before these prompts: nothing of the quit prompt stays.
      {"go to learning mode", ToTestingRunEnd, 80,
       std::string(15, ' ') + "Go to Learning Mode [Y/N]?  N " + std::string(35, ' ')},
      {"leave test", ToLearningRunEnd(), 80,
       std::string(24, ' ') + "Leave Test [Y/N]?  N " + std::string(35, ' ')},
  };
  for (const auto& c : cases) {
    auto h = After([&](VelkbHarness& hh) {
      c.to_wait(hh);
      hh.keys.Press(key::kEscKey);
      hh.keys.Type("n");
    });
    EXPECT_EQ(h->outcome.kind, RunOutcome::Kind::kWaiting) << c.wait;
    EXPECT_EQ(h->Row(23), std::string(80, console::glyph::kRule)) << c.wait;
    EXPECT_EQ(h->Text(24, 1, c.row_24_length), c.row_24) << c.wait;
    const int prompt_col = static_cast<int>(c.row_24.find_first_not_of(' ')) + 1;
    EXPECT_EQ(h->ColorAt(24, prompt_col), kAccent) << c.wait;
  }
}

TEST(LearningModeTest, AnotherLearningRunKeepsFirstAnswersAndTriedChoices) {
  auto again = After([](VelkbHarness& h) {
    ToLearningRunEnd()(h);
    h.keys.Type("n");
  });
  EXPECT_EQ(again->Text(1, 21, 11), "QUESTION 1 ");
  EXPECT_EQ(again->ColorAt(8, 16), kAccent);  // A tried in the earlier run
  auto left = After([](VelkbHarness& h) {
    ToLearningRunEnd()(h);
    h.keys.Type("n");
    h.keys.Press(key::kEscKey);
    h.keys.Type("y");
  });
  EXPECT_EQ(left->AnswersOnFile().substr(0, 1), "A");
}

}  // namespace
}  // namespace velkb
