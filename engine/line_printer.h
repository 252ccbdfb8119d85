#pragma once

#include <string>

#include "console/console.h"
#include "engine/test_state.h"

namespace engine {

// The one routine that writes a piece of question text, a choice, a hint, an explanation or an
// explanation page, and so decides its colour.
class LinePrinter {
 public:
  static constexpr int kPieceLength = 40;
  static constexpr int kTextColumn = 16;

  LinePrinter(console::Console& console, TestState& state) : console_(console), state_(state) {}

  // At `row`: 15 blanks from column 1, then piece `piece` (1 on) of the line in its colour; the
  // normal colour after. `after_change` is on while the choices are redrawn after an answer
  // that differs from the current one, so the old answer loses its highlight.
  void PrintPiece(const std::string& line, int piece, int row, bool force_accent,
                  bool after_change = false);

  // Whether a line would be drawn in the accent colour.
  bool Accented(const std::string& line, bool force_accent, bool after_change) const;

  // Characters 40k - 39 to 40k of the line; empty past its end.
  static std::string Piece(const std::string& line, int piece);

 private:
  console::Console& console_;
  TestState& state_;
};

}  // namespace engine
