#include "engine/question_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/colors.h"
#include "console/glyphs.h"
#include "engine/testing/engine_harness.h"

namespace engine {
namespace {

using console::ColorPair;
using console::kAccent;
using console::kHighlight;
using console::kNormal;
using test_support::EngineHarness;
using test_support::EnterMode;
using test_support::MakeCurrent;
using test_support::PlainRecord;
using test_support::PracticeSettings;
using test_support::Record;

const std::string kMargin(15, ' ');

// Draws with question 1 of a bank whose first record is `record`.
void Draw(EngineHarness& h, const Record& record, const std::function<void(TestEngine&)>& draw,
          const TestSettings& settings = PracticeSettings()) {
  h.WriteFile("QB0", test_support::BankFile(1, {record}));
  h.Run(settings, [&](TestEngine& e) {
    e.console().SetColor(kNormal);  // as every program's start sequence does
    e.console().ClearScreen();
    MakeCurrent(e, 1);
    e.files().LoadQuestionGroup(1);
    draw(e);
    EXPECT_EQ(e.console().screen().color(), kNormal);
  });
}

// Fills rows with a pattern first, so that a test can see which cells were written.
void Fill(TestEngine& e, int first_row, int last_row) {
  for (int row = first_row; row <= last_row; ++row) {
    e.console().Locate(row, 1);
    e.console().Print(std::string(80, '#'));
  }
}

TEST(QuestionScreenTest, SectionHeaderClearsTheScreenAndNamesTheSection) {
  EngineHarness h;
  Draw(h, PlainRecord(1), [](TestEngine& e) {
    Fill(e, 2, 22);
    MakeCurrent(e, 6);
    e.screen().ShowSectionHeader();
  });
  EXPECT_EQ(h.Text(1, 51, 25), " Practice Test : Numbers ");
  EXPECT_EQ(h.ColorAt(1, 51), kHighlight);
  EXPECT_EQ(h.ColorAt(1, 75), kHighlight);
  EXPECT_EQ(h.Text(1, 76, 1), " ");
  EXPECT_EQ(h.ColorAt(1, 76), kNormal);
  EXPECT_EQ(h.Row(10), std::string(80, ' '));
}

TEST(QuestionScreenTest, HeaderWithTheModeNameForAGuide) {
  TestSettings s = PracticeSettings();
  s.title = "Guide";
  s.header_column = 48;
  s.header_form = HeaderForm::kModeName;
  s.testing_mode_name = "Testing Mode ";
  s.learning_mode_name = "Learning Mode ";
  struct HeaderCase {
    Mode mode;
    const char* text;
  };
  for (const HeaderCase& c : {HeaderCase{Mode::kTesting, " Guide: Testing Mode "},
                              HeaderCase{Mode::kLearning, " Guide: Learning Mode "}}) {
    const Mode mode = c.mode;
    const char* const text = c.text;
    EngineHarness h;
    Draw(
        h, PlainRecord(1),
        [&](TestEngine& e) {
          EnterMode(e, mode);
          e.screen().ShowSectionHeader();
        },
        s);
    const int length = static_cast<int>(std::string(text).size());
    EXPECT_EQ(h.Text(1, 48, length), text);
    EXPECT_EQ(h.ColorAt(1, 48 + length - 1), kHighlight);
    EXPECT_EQ(h.ColorAt(1, 48 + length), kNormal);
  }
}

TEST(QuestionScreenTest, QuestionNumberAtColumn21) {
  EngineHarness h;
  std::string seven, twelve;
  Draw(h, PlainRecord(1), [&](TestEngine& e) {
    MakeCurrent(e, 7);
    e.screen().ShowQuestionNumber();
    e.console().Print("|");
    seven = e.console().screen().TextAt(1, 21, 12);
    MakeCurrent(e, 12);
    e.screen().ShowQuestionNumber();
    e.console().Print("|");
    twelve = e.console().screen().TextAt(1, 21, 13);
  });
  EXPECT_EQ(seven, "QUESTION 7 |");
  EXPECT_EQ(twelve, "QUESTION 12 |");
  EXPECT_EQ(h.ColorAt(1, 21), kNormal);
}

TEST(QuestionScreenTest, StemIsBottomAlignedOnRow7) {
  const struct {
    int length;
    int top_row;
  } cases[] = {{0, 8}, {1, 7}, {40, 7}, {41, 6}, {200, 3}, {250, 3}};
  for (const auto& c : cases) {
    EngineHarness h;
    Record r = PlainRecord(1);
    r[0].clear();
    for (int i = 0; i < c.length; ++i) r[0] += static_cast<char>('a' + i / 40);
    Draw(h, r, [](TestEngine& e) {
      Fill(e, 2, 8);
      e.screen().ShowStem();
    });
    for (int row = 2; row < c.top_row; ++row) {
      EXPECT_EQ(h.Text(row, 1, 1), "#") << c.length << " row " << row;
    }
    for (int row = c.top_row; row <= 7; ++row) {
      const int piece = row - c.top_row;  // 0 for the first piece
      EXPECT_EQ(h.Text(row, 1, 16), kMargin + static_cast<char>('a' + piece)) << c.length;
      EXPECT_EQ(h.ColorAt(row, 16), kAccent) << c.length;
      EXPECT_EQ(h.Text(row, 56, 1), " ") << c.length;  // blanked to column 56
      EXPECT_EQ(h.Text(row, 57, 1), "#") << c.length;
    }
    if (c.length == 250) {
      EXPECT_EQ(h.Text(7, 55, 1), "e");  // the fifth piece ends the stem
    }
    EXPECT_EQ(h.Text(8, 1, 1), "#") << c.length;
  }
}

TEST(QuestionScreenTest, ChoicesTakeAsManyRowsAsTheirLengthNeeds) {
  EngineHarness h;
  Record r = PlainRecord(1);
  r[1] = "(A) " + std::string(36, 'a');  // exactly 40: a second, empty row
  r[2] = "(B) short";
  r[3] = "(C) " + std::string(81, 'c');  // 85: runs into the first row of choice D
  r[4] = "";                             // empty: only the margin of row 14
  r[5] = "(E) " + std::string(76, 'e');  // 80: runs into row 18
  Draw(h, r, [](TestEngine& e) {
    Fill(e, 8, 18);
    for (const char letter : {'A', 'B', 'C', 'E'}) e.screen().ShowChoice(letter);
    e.console().Locate(14, 1);
    e.console().Print(std::string(80, '#'));
    e.screen().ShowChoice('D');
  });
  EXPECT_EQ(h.Text(8, 1, 56), kMargin + r[1] + "#");
  EXPECT_EQ(h.Text(9, 1, 17), kMargin + "##");
  EXPECT_EQ(h.Text(10, 16, 10), "(B) short#");
  EXPECT_EQ(h.Text(11, 1, 1), "#");
  EXPECT_EQ(h.Text(12, 16, 40), r[3].substr(0, 40));
  EXPECT_EQ(h.Text(13, 16, 40), r[3].substr(40, 40));
  EXPECT_EQ(h.Text(14, 1, 17), kMargin + "##");  // choice D, drawn after C's third row
  EXPECT_EQ(h.Text(15, 1, 1), "#");
  EXPECT_EQ(h.Text(17, 16, 40), r[5].substr(40, 40));
  EXPECT_EQ(h.Text(18, 1, 16), kMargin + "#");  // E's empty third row: the margin only
}

TEST(QuestionScreenTest, CurrentAnswerIsAccentedUntilAChangeRedrawsTheChoices) {
  EngineHarness h;
  ColorPair before_b{}, before_c{}, after_b{}, marked_c{}, marked_b{};
  Draw(h, PlainRecord(1), [&](TestEngine& e) {
    auto& screen = e.console().screen();
    e.state().answers.set_current(1, "B");
    e.screen().ShowQuestion();
    before_b = screen.At(10, 16).color;
    before_c = screen.At(12, 16).color;
    e.screen().ShowQuestion(true);
    after_b = screen.At(10, 16).color;
    e.state().answers.set_current(1, "C");
    e.screen().MarkAnswer();
    marked_c = screen.At(12, 16).color;
    marked_b = screen.At(10, 16).color;
  });
  EXPECT_EQ(before_b, kAccent);
  EXPECT_EQ(before_c, kNormal);
  EXPECT_EQ(after_b, kNormal);
  EXPECT_EQ(marked_c, kAccent);
  EXPECT_EQ(marked_b, kNormal);
  EXPECT_EQ(h.Text(7, 16, 6), "Stem 1");  // the first drawing's stem stays
}

TEST(QuestionScreenTest, TriedChoicesStayAccentedInLearningModeOnly) {
  for (const Mode mode : {Mode::kTesting, Mode::kLearning}) {
    EngineHarness h;
    Draw(h, PlainRecord(1), [&](TestEngine& e) {
      EnterMode(e, mode);
      e.state().answers.set_current(1, "D");
      for (const char letter : {'B', 'D', 'P'}) e.state().answers.MarkTried(1, letter);
      e.screen().ShowQuestion(true);
    });
    const ColorPair tried = mode == Mode::kLearning ? kAccent : kNormal;
    EXPECT_EQ(h.ColorAt(10, 16), tried);
    EXPECT_EQ(h.ColorAt(14, 16), tried);
    EXPECT_EQ(h.ColorAt(18, 16), tried);
    EXPECT_EQ(h.ColorAt(8, 16), kNormal);
    EXPECT_EQ(h.ColorAt(12, 16), kNormal);
  }
}

TEST(QuestionScreenTest, BothRowsOfALongChoiceShareItsColour) {
  EngineHarness h;
  Record r = PlainRecord(1);
  r[1] = "(A) " + std::string(50, 'a');
  r[2] = "(A) looks like the answer";  // colour is decided from the line, not from its place
  Draw(h, r, [](TestEngine& e) {
    e.state().answers.set_current(1, "A");
    e.screen().ShowQuestion();
  });
  EXPECT_EQ(h.ColorAt(8, 16), kAccent);
  EXPECT_EQ(h.ColorAt(9, 16), kAccent);
  EXPECT_EQ(h.ColorAt(10, 16), kAccent);
  EXPECT_EQ(h.ColorAt(8, 1), kNormal);  // the margin stays normal
}

TEST(QuestionScreenTest, PassLineOnRow18) {
  const struct {
    Mode mode;
    const char* current;
    bool tried_p;
    bool after_change;
    ColorPair color;
  } cases[] = {
      {Mode::kTesting, "P", false, false, kAccent},  {Mode::kTesting, "P", false, true, kNormal},
      {Mode::kTesting, "A", true, false, kNormal},   {Mode::kLearning, "A", true, true, kAccent},
      {Mode::kLearning, "-", false, false, kNormal},
  };
  for (const auto& c : cases) {
    EngineHarness h;
    Draw(h, PlainRecord(1), [&](TestEngine& e) {
      EnterMode(e, c.mode);
      e.state().answers.set_current(1, c.current);
      if (c.tried_p) e.state().answers.MarkTried(1, 'P');
      e.screen().ShowPassLine(c.after_change);
    });
    EXPECT_EQ(h.Text(18, 16, 8), "(P) Pass");
    EXPECT_EQ(h.ColorAt(18, 16), c.color) << c.current << c.tried_p << c.after_change;
  }
}

TEST(QuestionScreenTest, TextBlockBlanksSixRowsAndShowsAtMost240Characters) {
  EngineHarness h;
  Record r = PlainRecord(1);
  r[6] = std::string(250, 'h');
  r[7] = "";
  Draw(h, r, [](TestEngine& e) {
    Fill(e, 9, 23);
    e.screen().ShowTextBlock(7, 16);
    e.screen().ShowTextBlock(8, 9);
  });
  for (int row = 17; row <= 22; ++row) {
    EXPECT_EQ(h.Text(row, 1, 57), kMargin + std::string(40, 'h') + " #") << row;
    EXPECT_EQ(h.ColorAt(row, 16), kAccent);
  }
  for (int row = 10; row <= 15; ++row) EXPECT_EQ(h.Text(row, 1, 57), std::string(56, ' ') + "#");
  EXPECT_EQ(h.Text(9, 1, 1), "#");
  EXPECT_EQ(h.Text(16, 1, 1), "#");
  EXPECT_EQ(h.Text(23, 1, 1), "#");
}

TEST(QuestionScreenTest, IncorrectExplanationHeaderAndTheChosenLettersText) {
  EngineHarness h;
  Draw(h, PlainRecord(1), [](TestEngine& e) {
    e.state().answers.set_current(1, "C");
    e.screen().ShowIncorrectExplanation();
  });
  EXPECT_EQ(h.Text(9, 16, 36), "EXPLANATION OF INCORRECT ANSWER  C :");
  EXPECT_EQ(h.ColorAt(9, 47), kNormal);
  EXPECT_EQ(h.ColorAt(9, 48), kHighlight);
  EXPECT_EQ(h.ColorAt(9, 50), kHighlight);
  EXPECT_EQ(h.ColorAt(9, 51), kNormal);
  EXPECT_EQ(h.Text(10, 16, 7), "Why 1C ");
  EXPECT_EQ(h.ColorAt(10, 16), kAccent);
}

TEST(QuestionScreenTest, KeyLegendWithTheNextQuestionNumber) {
  namespace glyph = console::glyph;
  const std::string legend = std::string("[") + glyph::kArrowLeft + "] Last passed  [" +
                             glyph::kArrowRight + "] Next passed  [" + glyph::kArrowUp +
                             "] End of section  [" + glyph::kEnterSymbol + "] Next question:";
  ASSERT_EQ(legend.size(), 74u);
  struct LegendCase {
    int question;
    const char* next;
  };
  for (const LegendCase& c :
       {LegendCase{3, " 4 "}, LegendCase{11, " 12 "}, LegendCase{12, " 1 "}}) {
    const int question = c.question;
    const char* const next = c.next;
    EngineHarness h;
    Draw(h, PlainRecord(1), [&](TestEngine& e) {
      Fill(e, 24, 24);
      MakeCurrent(e, question);
      e.screen().ShowKeyLegend();
    });
    EXPECT_EQ(h.Row(23), std::string(80, glyph::kRule));
    EXPECT_EQ(h.Text(24, 1, 1), "#");
    EXPECT_EQ(h.Text(24, 2, 74), legend);
    EXPECT_EQ(h.ColorAt(24, 2), kAccent);
    EXPECT_EQ(h.Text(24, 76, static_cast<int>(std::string(next).size())), next) << question;
    EXPECT_EQ(h.ColorAt(24, 76), kHighlight);
  }
}

TEST(QuestionScreenTest, WrongNoticeAtTheCursorWithTheLowTone) {
  EngineHarness h;
  Draw(h, PlainRecord(1), [](TestEngine& e) {
    e.console().Locate(22, 16);
    e.console().SetColor(kAccent);
    e.screen().ShowWrongNotice('P');
    e.screen().ShowWrongNotice('B');
    e.console().SetColor(kNormal);
  });
  EXPECT_EQ(h.Text(22, 16, 11), "(B) Wrong. ");
  EXPECT_EQ(h.ColorAt(22, 16), kAccent);
  ASSERT_EQ(h.keys.sounds().size(), 1u);
  EXPECT_EQ(h.keys.sounds()[0], (console::Sound{50, 6}));
}

}  // namespace
}  // namespace engine
