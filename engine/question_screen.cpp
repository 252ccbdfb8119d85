#include "engine/question_screen.h"

#include "console/colors.h"
#include "console/glyphs.h"
#include "engine/test_rules.h"
#include "program/idioms.h"

namespace engine {
namespace {

using console::kAccent;
using console::kHighlight;
using console::kNormal;

constexpr int kStemBottomRow = 7;
constexpr int kStemPieces = 5;
constexpr int kPassRow = 18;
constexpr int kTextBlockRows = 6;
constexpr int kLastRow = 24;
const std::string kBlankedWidth(56, ' ');  // columns 1 to 56: the margin and one text row

}  // namespace

const std::string& QuestionScreen::record_line(int line) const {
  const TestState& state = state_;
  return state.bank.line(PositionInGroup(settings_, state.current_question), line);
}

void QuestionScreen::ShowSectionHeader() {
  const TestSettings& s = settings_;
  TestState& state = state_;
  const std::string name =
      s.header_form == HeaderForm::kSectionName
          ? state.TakeSectionName(s, state.current_question) + " "
          : (state.mode == Mode::kTesting ? s.testing_mode_name : s.learning_mode_name);
  auto& c = console_;
  c.ClearScreen();
  c.Locate(1, s.header_column);
  c.SetColor(kHighlight);
  c.Print(" ", s.title, ": ", name);
  c.SetColor(kNormal);
}

void QuestionScreen::ShowQuestionNumber() {
  auto& c = console_;
  c.Locate(1, 21);
  c.Print("QUESTION", console::Num{ShownNumber(settings_, state_.current_question)});
}

void QuestionScreen::ShowQuestion(bool after_change) {
  if (!after_change) ShowStem();
  for (char letter = 'A'; letter <= 'E'; ++letter) ShowChoice(letter, after_change);
  ShowPassLine(after_change);
}

void QuestionScreen::ShowStem() {
  const std::string& stem = record_line(record::kStem);
  int row = kStemBottomRow;
  for (int k = kStemPieces; k >= 1; --k) {
    if (LinePrinter::Piece(stem, k).empty()) continue;
    auto& c = console_;
    c.Locate(row, 1);
    c.Print(kBlankedWidth);
    printer_.PrintPiece(stem, k, row, true);
    --row;
  }
}

void QuestionScreen::ShowChoice(char letter, bool after_change) {
  const int line_number = record::kChoiceA + (letter - 'A');
  const std::string& line = record_line(line_number);
  const int rows = static_cast<int>(line.size() / LinePrinter::kPieceLength) + 1;
  for (int j = 1; j <= rows; ++j) {
    const int row = 2 * line_number + 3 + j;
    if (row > kLastRow) break;  // nothing is shown below row 24
    printer_.PrintPiece(line, j, row, false, after_change);
  }
}

void QuestionScreen::ShowPassLine(bool after_change) {
  const TestState& state = state_;
  const int q = state.current_question;
  const bool accent =
      state.answers.holds(q) && ((state.answers.current(q) == "P" && !after_change) ||
                                 (state.mode == Mode::kLearning && state.answers.tried(q, 'P')));
  auto& c = console_;
  c.Locate(kPassRow, LinePrinter::kTextColumn);
  c.SetColor(accent ? kAccent : kNormal);
  c.Print("(P) Pass");
  c.SetColor(kNormal);
}

void QuestionScreen::MarkAnswer() {
  const TestState& state = state_;
  if (!state.answers.holds(state.current_question)) return;
  const std::string& answer = state.answers.current(state.current_question);
  if (answer == "P") {
    ShowPassLine();
  } else if (answer.size() == 1 && answer[0] >= 'A' && answer[0] <= 'E') {
    ShowChoice(answer[0]);
  }
}

void QuestionScreen::ShowTextBlock(int line_number, int base_row) {
  const std::string& line = record_line(line_number);
  auto& c = console_;
  for (int k = 1; k <= kTextBlockRows; ++k) {
    c.Locate(base_row + k, 1);
    c.Print(kBlankedWidth);
    printer_.PrintPiece(line, k, base_row + k, true);
  }
}

void QuestionScreen::ShowIncorrectExplanation() {
  const TestState& state = state_;
  const std::string& answer = state.answers.current(state.current_question);
  const char letter = answer.empty() ? ' ' : answer[0];
  auto& c = console_;
  c.Locate(9, LinePrinter::kTextColumn);
  c.SetColor(kNormal);
  c.Print("EXPLANATION OF INCORRECT ANSWER ");
  c.SetColor(kHighlight);
  c.Print(" ", letter, " ");
  c.SetColor(kNormal);
  c.Print(":");
  ShowTextBlock(record::ExplanationOf(letter), 9);
}

void QuestionScreen::ShowKeyLegend() {
  namespace glyph = console::glyph;
  const TestSettings& s = settings_;
  const int q = state_.current_question;
  const int next = q + 1 > s.last_question ? 1 : ShownNumber(s, q + 1);
  auto& c = console_;
  idioms_.RuleLine();
  c.Locate(24, 2);
  c.Print("[", glyph::kArrowLeft, "] Last passed  [", glyph::kArrowRight, "] Next passed  [",
          glyph::kArrowUp, "] End of section  [", glyph::kEnterSymbol, "] Next question:");
  c.SetColor(kHighlight);
  c.Print(console::Num{next});
  c.SetColor(kNormal);
}

void QuestionScreen::BlankLegendEnd() {
  auto& c = console_;
  c.Locate(24, 79);
  c.Print("  ");
}

void QuestionScreen::BlankLegendRow() {
  auto& c = console_;
  c.Locate(24, 1);
  c.Print(std::string(80, ' '));
}

void QuestionScreen::ShowNoMorePassed() {
  auto& c = console_;
  c.Locate(24, 16);
  c.SetColor(kAccent);
  c.Print("No more passed questions.  ", program::kContinueText);
  c.SetColor(kNormal);
}

void QuestionScreen::ShowWrongNotice(char key) {
  if (key == 'P') return;
  auto& c = console_;
  c.Print("(", key, ") Wrong.");
  c.Tone(50, 6);
}

}  // namespace engine
