/*
 * Gathers the file names found under the system's terminfo folders, at any depth, into one sorted
 * set; a name in several folders appears once, and a folder that cannot be opened adds nothing.
 */
#include "console/terminal/testing/terminfo_entries.h"

#include <filesystem>
#include <system_error>

namespace console::terminal {

std::set<std::string> TerminfoEntryNames() {
  std::set<std::string> names;
  for (const char* folder : {"/usr/share/terminfo", "/lib/terminfo", "/etc/terminfo"}) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
      if (entry.is_regular_file(error)) names.insert(entry.path().filename().string());
    }
  }
  return names;
}

}  // namespace console::terminal
