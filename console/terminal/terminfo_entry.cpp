#include "console/terminal/terminfo_entry.h"

#include <curses.h>
#include <term.h>

#include "console/terminal/terminal_device.h"

namespace console::terminal {

TerminfoEntry::TerminfoEntry(int fd) {
  int status = 0;
  // With a place for the status, a failure is reported here instead of ending the process.
  if (setupterm(nullptr, fd, &status) != OK) {
    throw TerminalUnavailable("the terminal type is not known (TERM)");
  }
}

TerminfoEntry::~TerminfoEntry() {
  if (TERMINAL* entry = set_curterm(nullptr)) del_curterm(entry);
}

}  // namespace console::terminal
