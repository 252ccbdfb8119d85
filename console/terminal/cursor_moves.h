#pragma once

#include <optional>
#include <string>

#include "console/terminal/terminal_capabilities.h"

namespace console::terminal {

// A place on the terminal, counted from 0.
struct CursorPosition {
  int row = 0;
  int col = 0;
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

// The shortest of the moves the terminal offers from `from` (unknown when empty) to `to`: the
// absolute move, a move along the row or the column, or a relative one. Empty when the cursor
// is there already, or when the terminal cannot place its cursor at all.
std::string CheapestMove(const TerminalCapabilities& caps,
                         const std::optional<CursorPosition>& from, CursorPosition to);

}  // namespace console::terminal
