#include "engine/line_printer.h"

#include "console/colors.h"
#include "engine/test_rules.h"

namespace engine {

std::string LinePrinter::Piece(const std::string& line, int piece) {
  const std::size_t start = static_cast<std::size_t>(piece - 1) * kPieceLength;
  if (piece < 1 || start >= line.size()) return {};
  return line.substr(start, kPieceLength);
}

bool LinePrinter::Accented(const std::string& line, bool force_accent, bool after_change) const {
  if (force_accent) return true;
  const TestState& state = state_;
  const int q = state.current_question;
  if (!state.answers.holds(q)) return false;
  // The line's first three characters against "(" + answer + ")", whatever the answer holds.
  if (!after_change && line.substr(0, 3) == "(" + state.answers.current(q) + ")") return true;
  return state.mode == Mode::kLearning && line.size() >= 3 && line[0] == '(' && line[2] == ')' &&
         state.answers.tried(q, line[1]);
}

void LinePrinter::PrintPiece(const std::string& line, int piece, int row, bool force_accent,
                             bool after_change) {
  auto& c = console_;
  c.Locate(row, 1);
  c.Print(std::string(kTextColumn - 1, ' '));
  c.SetColor(Accented(line, force_accent, after_change) ? console::kAccent : console::kNormal);
  c.Print(Piece(line, piece));
  c.SetColor(console::kNormal);
}

}  // namespace engine
