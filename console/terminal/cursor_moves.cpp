#include "console/terminal/cursor_moves.h"

#include <cstddef>
#include <cstdlib>

#include "console/wake_up_path.h"

namespace console::terminal {
namespace {

// Back-spacing more than this many times is never the shortest way.
constexpr int kMostBackspaces = 4;

enum class Move {
  kNone,
  kCursorTo,
  kColumnTo,
  kRightBy,
  kLeftBy,
  kBackspaces,
  kRowTo,
  kDownBy,
  kUpBy
};

// The shortest move so far; of moves as short, the first considered.
struct Choice {
  Move move = Move::kNone;
  std::size_t length = 0;
  void Consider(Move candidate, std::size_t candidate_length) {
    if (move == Move::kNone || candidate_length < length) {
      move = candidate;
      length = candidate_length;
    }
  }
};

// A move's length without making its string where the terminal tells it; each move of a time
// bar's step goes to a new column, so most of the moves compared would otherwise be made only
// to be thrown away.
template <class Make, class Length, class... Arguments>
COURSE_WAKE_UP_PATH std::size_t LengthOf(const Make& make, const Length& length,
                                         Arguments... arguments) {
  return length ? length(arguments...) : make(arguments...).size();
}

}  // namespace

COURSE_WAKE_UP_PATH std::string CheapestMove(const TerminalCapabilities& caps,
                                             const std::optional<CursorPosition>& from,
                                             CursorPosition to) {
  if (from == to) return {};
  Choice choice;
  if (caps.cursor_to)
    choice.Consider(Move::kCursorTo,
                    LengthOf(caps.cursor_to, caps.cursor_to_length, to.row, to.col));
  int distance = 0;
  if (from && from->row == to.row) {
    distance = std::abs(to.col - from->col);
    if (caps.column_to)
      choice.Consider(Move::kColumnTo, LengthOf(caps.column_to, caps.column_to_length, to.col));
    if (to.col > from->col && caps.right_by)
      choice.Consider(Move::kRightBy, LengthOf(caps.right_by, caps.right_by_length, distance));
    if (to.col < from->col) {
      if (caps.left_by)
        choice.Consider(Move::kLeftBy, LengthOf(caps.left_by, caps.left_by_length, distance));
      if (!caps.back_one.empty() && distance <= kMostBackspaces)
        choice.Consider(Move::kBackspaces,
                        caps.back_one.size() * static_cast<std::size_t>(distance));
    }
  } else if (from && from->col == to.col) {
    distance = std::abs(to.row - from->row);
    if (caps.row_to)
      choice.Consider(Move::kRowTo, LengthOf(caps.row_to, caps.row_to_length, to.row));
    if (to.row > from->row && caps.down_by)
      choice.Consider(Move::kDownBy, LengthOf(caps.down_by, caps.down_by_length, distance));
    if (to.row < from->row && caps.up_by)
      choice.Consider(Move::kUpBy, LengthOf(caps.up_by, caps.up_by_length, distance));
  }

  switch (choice.move) {
    case Move::kNone:
      return {};
    case Move::kCursorTo:
      return caps.cursor_to(to.row, to.col);
    case Move::kColumnTo:
      return caps.column_to(to.col);
    case Move::kRightBy:
      return caps.right_by(distance);
    case Move::kLeftBy:
      return caps.left_by(distance);
    case Move::kBackspaces: {
      std::string backspaces;
      for (int i = 0; i < distance; ++i) backspaces += caps.back_one;
      return backspaces;
    }
    case Move::kRowTo:
      return caps.row_to(to.row);
    case Move::kDownBy:
      return caps.down_by(distance);
    case Move::kUpBy:
      return caps.up_by(distance);
  }
  return {};
}

}  // namespace console::terminal
