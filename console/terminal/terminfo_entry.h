#pragma once

namespace console::terminal {

// The terminfo entry of the terminal named by TERM, loaded for as long as this lives; the
// strings of terminfo_strings.h come from it. One at a time.
class TerminfoEntry {
 public:
  // Throws TerminalTypeUnusable when terminfo does not know the terminal or it is a printing
  // terminal.
  explicit TerminfoEntry(int fd);
  ~TerminfoEntry();
  TerminfoEntry(const TerminfoEntry&) = delete;
  TerminfoEntry& operator=(const TerminfoEntry&) = delete;
};

}  // namespace console::terminal
