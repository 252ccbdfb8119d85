#pragma once

#include <string>
#include <vector>

#include "console/terminal/key_sequences.h"

// Strings of the terminfo entry of the terminal that ncurses has set up.
namespace console::terminal {

// What leaves the program's screen without ncurses: attributes and colours off, cursor shown,
// main screen back; made beforehand, to be sent from a signal handler.
std::string TerminfoLeaveSequence();

// What the terminal's keys send, by its entry.
std::vector<KeySequence> TerminfoKeySequences();

}  // namespace console::terminal
