#pragma once

#include <set>
#include <string>

namespace console::terminal {

// The names of every entry in the system's terminfo database, for tests that go over them all.
std::set<std::string> TerminfoEntryNames();

}  // namespace console::terminal
