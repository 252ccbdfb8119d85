#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pty {

// NAME and value; an empty value removes the variable.
using EnvironmentChanges = std::vector<std::pair<std::string, std::string>>;

// Our own environment, less what would make a terminal look other than a plain local one of
// the pseudo-terminal's size (LINES, COLUMNS, NO_COLOR, ESCDELAY, the SSH variables and the
// locale's own choices), with TERM and a UTF-8 locale set, and `changes` on top. As NAME=value.
std::vector<std::string> PlainTerminalEnvironment(const std::string& term,
                                                  const EnvironmentChanges& changes = {});

}  // namespace pty
