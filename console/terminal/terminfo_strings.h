#pragma once

#include <string>
#include <vector>

#include "console/terminal/key_sequences.h"
#include "console/terminal/terminal_capabilities.h"

// Strings of the terminfo entry loaded (terminfo_entry.h).
namespace console::terminal {

// How the entry's strings are padded on a line of `baud` bits a second. A delay ("$<5>",
// "$<2*>", "$<1/>" in milliseconds, per line affected with `*`) becomes that long a run of pad
// characters, as many as the line carries meanwhile (9 bits each); none where the terminal
// controls the flow itself (`xon`) or the line is slower than the lowest speed that needs
// padding (`pb`), unless the delay is mandatory ("/"). A terminal without a pad character
// (`npc`) would be given time instead, which a string cannot hold: it gets none.
struct PaddingRule {
  bool flow_control = false;      // xon
  int lowest_padded_baud = 0;     // pb; 0 where every speed needs it
  bool no_pad_character = false;  // npc
  char pad_character = '\0';      // pad
  int baud = 0;
};
PaddingRule EntryPaddingRule(int baud);
std::string WithPadding(const char* value, const PaddingRule& rule);

// What the entry offers for drawing, padding worked out for the line speed of the terminal
// given to the entry, or for `baud`.
TerminalCapabilities TerminfoCapabilities();
TerminalCapabilities TerminfoCapabilities(int baud);

// What leaves the program's screen in one go: main screen back, then attributes and colours
// off and the cursor shown (the main screen may come back with those of a later program of a
// hand-over chain); made beforehand, to be sent from a signal handler.
std::string TerminfoLeaveSequence();
std::string TerminfoLeaveSequence(int baud);

// What the terminal's keys send, by its entry.
std::vector<KeySequence> TerminfoKeySequences();

}  // namespace console::terminal
