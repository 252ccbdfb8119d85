// The question loop of the diagnostic test in Testing Mode, driven by keys as a student would.
#include "engine/question_loop.h"

#include <gtest/gtest.h>

#include <cstdint>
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
using console::kNormal;
using program::RunOutcome;
using test_support::VelkbHarness;

// Counts the short 200 Hz tone of a refused key; a sound of another pitch or length adds 0.
int Clicks(const VelkbHarness& h) {
  int clicks = 0;
  for (const console::Sound& s : h.keys.sounds()) clicks += s == console::Sound{200, 0.2};
  return clicks;
}

// The answers file with these answers and "-" everywhere else.
std::string Expected(const std::vector<std::pair<int, std::string>>& set) {
  // Question q sits at index q - 1, so {10, "E"} sets letters[9]. The answer must not be empty, as
  // a[0] is read.
  std::string letters(100, '-');
  for (const auto& [q, a] : set) letters[static_cast<std::size_t>(q - 1)] = a[0];
  return letters;
}

// Reads twelve cells, the width of "QUESTION 100", so question 3 comes as "QUESTION 3  ". The
// blanks matter: "QUESTION 1" alone would also fit 10 and 100.
std::string Shown(const VelkbHarness& h) {
  return h.Text(1, 21, 12);
}

// Each check runs the program afresh with all the keys up to the wait it looks at.
using Keys = std::function<void(VelkbHarness&)>;
// The run stops at the first wait that finds no typed key left; the harness comes back with its
// screen as it stood there.
std::unique_ptr<VelkbHarness> After(const Keys& keys,
                                    const std::vector<std::string>& answers = {}) {
  auto h = std::make_unique<VelkbHarness>(answers);
  keys(*h);
  h->outcome = h->RunVelkb();
  return h;
}

// From question 1's post-answer wait: a typed number and Enter.
void TypeJump(VelkbHarness& h, int question) {
  h.keys.Type(std::to_string(question));
  // The second digit starts the jump by itself, as "45" does in JumpNumbers. An Enter after it
  // would reach the next question's answer wait, where it is refused with a click.
  if (question < 10) h.keys.Press(key::kEnterKey);
}

// The path is 1, 2, 3, 10, 46, 76. The first run stops at the closing prompt, the second answers
// it and so shows what was saved.
TEST(QuestionLoopTest, TestingRunRecordsPassesChangesJumpsAndSectionLeaves) {
  const Keys to_run_end = [](VelkbHarness& h) {
    h.TypeStartTesting();
    h.keys.Type("b");  // question 1
    h.keys.Press(key::kEnterKey);
    h.keys.Type("p");  // question 2 passed
    h.keys.Press(key::kEnterKey);
    h.keys.Type("cd");  // question 3, changed at the post-answer wait
    h.keys.Type("10");  // the jump: question 10 is next
    h.keys.Type("e");
    h.keys.Press(key::kUp);
    h.keys.Type("y");  // leaves Verbal: question 46
    h.keys.Type("a");
    h.keys.Press(key::kUp);
    h.keys.Type("y");  // leaves Math: question 76
    h.keys.Type("b");
    h.keys.Press(key::kUp);
    h.keys.Type("y");  // leaves TSWE: the end of the run
  };
  auto end = After(to_run_end);
  EXPECT_EQ(end->outcome.kind, RunOutcome::Kind::kWaiting);
  EXPECT_EQ(end->Text(1, 25, 23), " Diagnostic Test : TSWE");
  EXPECT_EQ(end->Text(1, 48, 1), " ");
  EXPECT_EQ(end->Text(12, 24, 19), "End of Testing Mode");
  EXPECT_EQ(end->Text(24, 16, 30), "Go to Learning Mode [Y/N]?  N ");
  auto left = After([&](VelkbHarness& h) {
    to_run_end(h);
    h.keys.Type("n");
  });
  EXPECT_EQ(left->outcome.kind, RunOutcome::Kind::kHandedOver);
  EXPECT_EQ(left->outcome.program, "ZORIN");
  EXPECT_EQ(left->AnswersOnFile(),
            Expected({{1, "B"}, {2, "P"}, {3, "D"}, {10, "E"}, {46, "A"}, {76, "B"}}));
  EXPECT_EQ(left->Text(12, 20, 26), "One moment, please ... ...");
}

// The choices stand two rows apart: B on row 10, C on 12, D on 14. The second run answers C, then
// changes to D, so both the answer from the file and the one typed a moment before must lose the
// accent.
TEST(QuestionLoopTest, ChangedAnswerRedrawsTheChoicesWithOnlyTheNewOneAccented) {
  const auto answers = VelkbHarness::AnswersWith({{1, "B"}});
  auto shown = After([](VelkbHarness& h) { h.keys.Type("aa"); }, answers);  // full menu
  EXPECT_EQ(shown->ColorAt(10, 16), kAccent);  // the answer loaded from the file
  auto changed = After([](VelkbHarness& h) { h.keys.Type("aacd"); }, answers);
  EXPECT_EQ(changed->ColorAt(10, 16), kNormal);
  EXPECT_EQ(changed->ColorAt(12, 16), kNormal);
  EXPECT_EQ(changed->ColorAt(14, 16), kAccent);
  EXPECT_EQ(changed->Text(24, 76, 3), " 2 ");
  EXPECT_EQ(changed->Text(24, 2, 1), "[");
}

// Up and Y go to the first question of the next section from wherever the student stands: 1 and 45
// both lead to 46, 60 and 75 to 76.
TEST(QuestionLoopTest, LeavingASectionGoesOnAfterItsLastQuestion) {
  const struct {
    int from;
    const char* shown;  // what follows Up and Y
  } cases[] = {
      {1, "QUESTION 46 "}, {45, "QUESTION 46 "}, {75, "QUESTION 76 "}, {60, "QUESTION 76 "}};
  for (const auto& c : cases) {
    VelkbHarness h;
    h.TypeStartTesting();
    h.keys.Type("a");
    if (c.from != 1) {
      TypeJump(h, c.from);
      h.keys.Type("a");
    }
    h.keys.Press(key::kUp);
    h.keys.Type("y");
    h.RunVelkb();
    EXPECT_EQ(Shown(h), c.shown) << c.from;
  }
  // The third section has none after it, so leaving it ends the run, from its first question as
  // from 99.
  for (const int from : {76, 99}) {
    VelkbHarness h;
    h.TypeStartTesting();
    h.keys.Type("a");
    TypeJump(h, from);
    h.keys.Type("a");
    h.keys.Press(key::kUp);
    h.keys.Type("y");
    h.RunVelkb();
    EXPECT_EQ(h.Text(12, 24, 19), "End of Testing Mode") << from;
  }
}

// A 0 or 00 counts as no number and goes to the next question, 13; 12 goes back to the question
// just answered. Esc within a number is refused with a click and does not open the quit prompt:
// after 1 and Esc, Enter still jumps to question 1.
TEST(QuestionLoopTest, JumpNumbers) {
  const struct {
    const char* typed;  // at the post-answer wait of question 12
    const char* shown;
  } cases[] = {{"3\r", "QUESTION 3  "}, {"45", "QUESTION 45 "}, {"0\r", "QUESTION 13 "},
               {"00", "QUESTION 13 "},  {"12", "QUESTION 12 "}, {"1\x1b\r", "QUESTION 1  "}};
  for (const auto& c : cases) {
    VelkbHarness h;
    h.TypeStartTesting();
    h.keys.Type("a12a");
    h.keys.Type(c.typed);
    h.RunVelkb();
    EXPECT_EQ(Shown(h), c.shown) << c.typed;
    EXPECT_EQ(Clicks(h), std::string(c.typed).find('\x1b') != std::string::npos ? 1 : 0);
  }
}

TEST(QuestionLoopTest, EnterOnTheLastQuestionEndsTheRunThoughTheLegendShowsOne) {
  const Keys to_last = [](VelkbHarness& h) {
    h.TypeStartTesting();
    // Two digits already jump, so 100 cannot be typed as a jump; the way there is 99, an answer
    // and Enter.
    h.keys.Type("a99a");
    h.keys.Press(key::kEnterKey);
  };
  EXPECT_EQ(Shown(*After(to_last)), "QUESTION 100");
  auto answered = After([&](VelkbHarness& h) {
    to_last(h);
    h.keys.Type("c");
  });
  EXPECT_EQ(answered->Text(24, 76, 3), " 1 ");
  auto ended = After([&](VelkbHarness& h) {
    to_last(h);
    h.keys.Type("c");
    h.keys.Press(key::kEnterKey);
  });
  EXPECT_EQ(ended->Text(12, 24, 19), "End of Testing Mode");
}

TEST(QuestionLoopTest, PassedSearchFindsPassesAndDashesButNotLettersOrEmptyAnswers) {
  std::vector<std::string> answers(100, "A");
  answers[2] = "P";  // question 3
  answers[6] = "-";  // question 7
  answers[8] = "";   // question 9: not a passed question
  // The search starts beyond the current question and takes P or a dash. From 1 it goes over the A
  // of question 2 and stops at 3; from 3 it goes over 4 to 6 and stops at 7. In none_after_7
  // question 7 is itself passed, but Right looks at 8 and on, where the A's and one empty answer
  // give no match.
  const Keys to_3 = [](VelkbHarness& h) {
    h.keys.Type("aab");
    h.keys.Press(key::kRight);
  };
  const Keys to_7 = [&](VelkbHarness& h) {
    to_3(h);
    h.keys.Type("c");
    h.keys.Press(key::kRight);
  };
  const Keys none_after_7 = [&](VelkbHarness& h) {
    to_7(h);
    h.keys.Type("p");
    h.keys.Press(key::kRight);
  };
  EXPECT_EQ(Shown(*After(to_3, answers)), "QUESTION 3  ");
  EXPECT_EQ(Shown(*After(to_7, answers)), "QUESTION 7  ");
  auto none = After(none_after_7, answers);
  EXPECT_EQ(none->Text(24, 1, 73),
            std::string(15, ' ') + "No more passed questions.  Hit any key to continue ... ...");
  EXPECT_EQ(none->ColorAt(24, 16), kAccent);
  auto declined = After(
      [&](VelkbHarness& h) {
        none_after_7(h);
        h.keys.Press(key::kEscKey);
        h.keys.Type("n");
      },
      answers);
  EXPECT_EQ(declined->Text(24, 1, 80), none->Text(24, 1, 80));
  EXPECT_EQ(declined->ColorAt(24, 16), kAccent);
  EXPECT_EQ(declined->ColorAt(24, 1), kAccent);  // the quit prompt's blanks are not written again
  auto back = After(
      [&](VelkbHarness& h) {
        none_after_7(h);
        h.keys.Type("x");
        h.keys.Press(key::kLeft);  // 1 to 6 hold letters now
      },
      answers);
  EXPECT_EQ(back->Text(24, 16, 24), "No more passed questions");
  auto legend = After(
      [&](VelkbHarness& h) {
        none_after_7(h);
        h.keys.Type("x");
      },
      answers);
  EXPECT_EQ(Shown(*legend), "QUESTION 7  ");
  EXPECT_EQ(legend->Text(24, 2, 1), "[");
}

// The search does not wrap round: from 1 leftwards and from 100 rightwards there is nothing to
// look at, though dashes remain on the other side.
TEST(QuestionLoopTest, LeftOnTheFirstAndRightOnTheLastQuestionFindNothing) {
  for (const int question : {1, 100}) {
    std::vector<std::string> answers(100, "-");
    VelkbHarness h(answers);
    h.TypeStartTesting();
    h.keys.Type("a");
    if (question == 100) {
      h.keys.Type("99a");
      h.keys.Press(key::kEnterKey);
      h.keys.Type("a");
    }
    h.keys.Press(question == 1 ? key::kLeft : key::kRight);
    h.RunVelkb();
    EXPECT_EQ(h.Text(24, 16, 24), "No more passed questions") << question;
  }
}

TEST(QuestionLoopTest, FoundPassedQuestionShowsItsNumberInTheLegendField) {
  VelkbHarness h;
  h.TypeStartTesting();
  h.keys.Type("a45a");  // question 45 answered; 2 to 44 are not answered
  // Left takes the nearest unanswered question, so 44 and not 2.
  h.keys.Press(key::kLeft);
  h.keys.Type("a");
  h.RunVelkb();
  EXPECT_EQ(Shown(h), "QUESTION 44 ");
}

TEST(QuestionLoopTest, FourChoiceQuestionRefusesEAtBothWaits) {
  VelkbHarness h;
  h.TypeStartTesting();
  h.keys.Type("a70Ed");          // E clicks at the answer wait; D is taken
  h.keys.Type("e");              // at the post-answer wait: a click, and the answer wait again
  h.keys.Press(key::kEnterKey);  // navigation is off there: another click
  h.keys.Type("c");
  h.keys.Press(key::kEscKey);
  h.keys.Type("y");
  EXPECT_EQ(h.RunVelkb().kind, RunOutcome::Kind::kHandedOver);
  EXPECT_EQ(Clicks(h), 3);
  // D was taken at first, but the refused e led back to the answer wait, where C replaced it.
  EXPECT_EQ(h.AnswersOnFile(), Expected({{1, "A"}, {70, "C"}}));
}

TEST(QuestionLoopTest, RejectedLetterStartsTheTimeBarAgain) {
  VelkbHarness h;
  h.TypeStartTesting();
  h.keys.Type("a70");
  // E is not a choice of this question. The look at second 21 tells the two cases apart: a bar
  // that ran on would have used 21 of its 35 seconds, a fresh one just 1.
  h.keys.PressAt(20, key::Char('E'));
  h.keys.RunUntil(21);
  h.RunVelkb();
  int leftmost = 0;
  for (int col = 40; col >= 16; --col) {
    if (h.screen().At(2, col).ch == static_cast<std::uint8_t>(console::glyph::kMarker))
      leftmost = col;
  }
  EXPECT_EQ(leftmost, 39);  // one second into the fresh bar of 35 seconds
}

TEST(QuestionLoopTest, EscAndNoRestoresEachWaitsPrompt) {
  auto answer_wait = After([](VelkbHarness& h) {
    h.TypeStartTesting();
    h.keys.Press(key::kEscKey);
    h.keys.Type("n");
  });
  EXPECT_EQ(answer_wait->Row(23), std::string(80, ' '));
  EXPECT_EQ(answer_wait->Row(24), std::string(80, ' '));
  auto post_answer_wait = After([](VelkbHarness& h) {
    h.TypeStartTesting();
    h.keys.Type("a");
    h.keys.Press(key::kEscKey);
    h.keys.Type("n");
  });
  EXPECT_EQ(post_answer_wait->Text(24, 2, 15),
            std::string("[") + console::glyph::kArrowLeft + "] Last passed");
  const Keys leave_prompt = [](VelkbHarness& h) {
    h.TypeStartTesting();
    h.keys.Type("a");
    h.keys.Press(key::kUp);
    h.keys.Press(key::kEscKey);
    h.keys.Type("nx");  // declined, then a key the prompt does not take
  };
  auto prompt = After(leave_prompt);
  EXPECT_EQ(prompt->Text(24, 1, 44), std::string(15, ' ') + "Leave this section [Y/N]?  N ");
  // The click belongs to x. The n before it went to the quit prompt, so the leave prompt stays
  // open until the next n.
  EXPECT_EQ(Clicks(*prompt), 1);
  auto declined = After([&](VelkbHarness& h) {
    leave_prompt(h);
    h.keys.Type("n");
  });
  EXPECT_EQ(declined->Text(24, 2, 1), "[");
  EXPECT_EQ(Shown(*declined), "QUESTION 1  ");
}

TEST(QuestionLoopTest, TimeUpAtThePostAnswerWaitSavesAndLeaves) {
  const Keys to_time_up = [](VelkbHarness& h) {
    h.TypeStartTesting();
    h.keys.Type("c");
    // One second past the 3600 of the test, so the time runs out at the post-answer wait.
    h.keys.RunUntil(3601);
  };
  auto up = After(to_time_up);
  EXPECT_EQ(up->Text(12, 30, 11), "Time is up!");
  EXPECT_EQ(up->keys.sounds().size(), 2u);  // the two beeps
  auto left = After([&](VelkbHarness& h) {
    to_time_up(h);
    h.keys.Type("x");
  });
  EXPECT_EQ(left->outcome.kind, RunOutcome::Kind::kHandedOver);
  EXPECT_EQ(left->AnswersOnFile(), Expected({{1, "C"}}));
}

TEST(QuestionLoopTest, TimeInTheQuitPromptIsChargedButExplanationPagesAreNot) {
  {
    VelkbHarness h;
    h.TypeStartTesting();
    h.keys.PressAt(10, key::kEscKey);
    h.keys.PressAt(70, key::Char('n'));
    h.keys.RunUntil(71);
    h.RunVelkb();
    // At second 71 there are 3529 seconds left, 58.8 minutes, shown as 59. Were the minute in the
    // prompt not charged, 3589 would be left and the row would say 60.
    EXPECT_EQ(h.Text(2, 51, 16), " 59 MINUTES LEFT");
  }
  {
    VelkbHarness h;
    h.WriteFile("MESS1B9",
                engine::test_support::ExplanationFile("1", std::vector<std::string>(9, "page")));
    h.TypeStartTesting();
    h.keys.PressAt(300, key::Char('x'));
    h.keys.RunUntil(301);
    h.RunVelkb();
    // Charged for the 300 seconds on the explanation, the clock would have 3299 seconds left and
    // show 55; it has lost just the second after x.
    EXPECT_EQ(h.Text(2, 51, 16), " 60 MINUTES LEFT");
    EXPECT_EQ(Shown(h), "QUESTION 1  ");
  }
}

}  // namespace
}  // namespace velkb
