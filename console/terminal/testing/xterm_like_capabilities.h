#pragma once

#include <string>

#include "console/terminal/terminal_capabilities.h"

namespace console::terminal {

// For tests: what a 256-colour xterm's entry offers, written out by hand.
TerminalCapabilities XtermLikeCapabilities();

}  // namespace console::terminal
