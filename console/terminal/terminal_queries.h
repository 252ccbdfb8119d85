#pragma once

#include <string_view>

// Which terminals the course may ask about themselves (keyboard_protocol.h's queries), by what
// their terminfo entry says. A query is an ECMA-48 control sequence (CSI ...); a terminal that
// parses those ignores one it does not know, while another one (adm3a, vt52, a Wyse or HP
// terminal) may show it as text. So a terminal is asked only where its entry's own request
// for its identity (`u9`) is the device-attributes query CSI c, or where it places its cursor
// with a control sequence (`cup` starting with CSI).
namespace console::terminal::terminal_queries {

// The rule, from the entry's strings (empty where the entry has none).
bool Understood(std::string_view cup_string, std::string_view u9_string);

// The rule for the terminfo entry loaded (terminfo_entry.h).
bool UnderstoodByTerminal();

}  // namespace console::terminal::terminal_queries
