#pragma once

#include <string>
#include <vector>

#include "console/terminal/key_sequences.h"
#include "console/terminal/terminal_capabilities.h"

// Strings of the terminfo entry loaded (terminfo_entry.h).
namespace console::terminal {

// What the entry offers for drawing, padding worked out.
TerminalCapabilities TerminfoCapabilities();

// What leaves the program's screen in one go: main screen back, then attributes and colours
// off and the cursor shown (the main screen may come back with those of a later program of a
// hand-over chain); made beforehand, to be sent from a signal handler.
std::string TerminfoLeaveSequence();

// What the terminal's keys send, by its entry.
std::vector<KeySequence> TerminfoKeySequences();

}  // namespace console::terminal
