#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal/compiled_terminfo.h"

namespace console::terminal {

// What the search for an entry takes from the environment; null where a variable is unset.
struct TerminfoEnvironment {
  const char* terminfo = nullptr;       // TERMINFO
  const char* home = nullptr;           // HOME
  const char* terminfo_dirs = nullptr;  // TERMINFO_DIRS
};

// This process's; nothing of it where the process runs with more rights than its user's (a
// set-user-ID start), whose environment is not to be trusted.
TerminfoEnvironment ProcessTerminfoEnvironment();

// The folders searched for an entry, first to last, as the system's terminfo library searches
// them: TERMINFO, ~/.terminfo, each of TERMINFO_DIRS (an empty one the system's own folder),
// then the system's folders. A folder named twice is searched once.
std::vector<std::string> TerminfoFolders(const TerminfoEnvironment& environment);

// Whether `name` may name an entry: not empty, no '/', not "." or "..", of a file name's length.
bool UsableTerminalName(std::string_view name);

// The entry of terminal type `name`: the first in `folders` (at FOLDER/FIRST-LETTER/NAME) that
// is a regular file of at most the format's largest size and reads as an entry. A file that
// does not is passed over, as a missing one is. The folder named by the letter's hexadecimal
// code (FOLDER/78/xterm), made for file systems that ignore case, is not searched: Debian's
// terminfo library does not search it either. Links are followed (the database's aliases are
// links); what they lead to must be a regular file.
std::optional<CompiledTerminfo> FindTerminfo(std::string_view name,
                                             const std::vector<std::string>& folders);

}  // namespace console::terminal
