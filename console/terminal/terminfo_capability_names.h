#pragma once

#include <string_view>

namespace console::terminal {

// The place in the standard order of a capability of each kind, by its short name; -1 for a
// name the course does not read (only those are listed).
int FlagIndex(std::string_view name);
int NumberIndex(std::string_view name);
int StringIndex(std::string_view name);

}  // namespace console::terminal
