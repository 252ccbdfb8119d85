#pragma once

#include <memory>
#include <string>

#include "console/terminal/compiled_terminfo.h"
#include "console/terminal/parameterized_string.h"

namespace console::terminal {

// The terminfo entry of the terminal named by TERM, loaded for as long as this lives; the
// strings of terminfo_strings.h come from it. One at a time.
class TerminfoEntry {
 public:
  // Throws TerminalTypeUnusable when terminfo does not know the terminal, it is a generic type
  // (gn) or a printing terminal (hc).
  explicit TerminfoEntry(int fd);
  ~TerminfoEntry();
  TerminfoEntry(const TerminfoEntry&) = delete;
  TerminfoEntry& operator=(const TerminfoEntry&) = delete;

  struct Loaded;

 private:
  std::unique_ptr<Loaded> loaded_;
};

// What the entry loaded tells, by a capability's short name: false, -1 and null where no entry
// is loaded, the entry has no such capability, or the name is not one the course reads.
bool TerminfoFlag(const char* name);
int TerminfoNumber(const char* name);
const char* TerminfoString(const char* name);
// The line speed of the terminal given to the entry (0 where unknown).
int TerminfoLineSpeed();
// A parameterized string of the entry worked out, its variables A-Z those of the entry.
std::string TerminfoFormat(const char* format, int p1, int p2);

}  // namespace console::terminal
