#include "console/terminal/cursor_moves.h"

#include <cstdlib>
#include <utility>

namespace console::terminal {
namespace {

// Back-spacing more than this many times is never the shortest way.
constexpr int kMostBackspaces = 4;

void Consider(std::string candidate, std::string& best, bool& found) {
  if (!found || candidate.size() < best.size()) {
    best = std::move(candidate);
    found = true;
  }
}

}  // namespace

std::string CheapestMove(const TerminalCapabilities& caps,
                         const std::optional<CursorPosition>& from, CursorPosition to) {
  if (from == to) return {};
  std::string best;
  bool found = false;
  if (caps.cursor_to) Consider(caps.cursor_to(to.row, to.col), best, found);
  if (!from) return best;

  if (from->row == to.row) {
    const int distance = std::abs(to.col - from->col);
    if (caps.column_to) Consider(caps.column_to(to.col), best, found);
    if (to.col > from->col && caps.right_by) Consider(caps.right_by(distance), best, found);
    if (to.col < from->col) {
      if (caps.left_by) Consider(caps.left_by(distance), best, found);
      if (!caps.back_one.empty() && distance <= kMostBackspaces) {
        std::string backspaces;
        for (int i = 0; i < distance; ++i) backspaces += caps.back_one;
        Consider(std::move(backspaces), best, found);
      }
    }
  } else if (from->col == to.col) {
    const int distance = std::abs(to.row - from->row);
    if (caps.row_to) Consider(caps.row_to(to.row), best, found);
    if (to.row > from->row && caps.down_by) Consider(caps.down_by(distance), best, found);
    if (to.row < from->row && caps.up_by) Consider(caps.up_by(distance), best, found);
  }
  return best;
}

}  // namespace console::terminal
