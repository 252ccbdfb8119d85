#include "console/terminal/terminfo_entry.h"

#include <curses.h>
#include <term.h>

#include "console/terminal/terminal_device.h"

namespace console::terminal {

TerminfoEntry::TerminfoEntry(int fd) {
  int status = 0;
  // With a place for the status, a failure is reported here instead of ending the process.
  if (setupterm(nullptr, fd, &status) != OK) {
    // An entry read but refused (a printing terminal) may have been made current all the same.
    if (TERMINAL* entry = set_curterm(nullptr)) del_curterm(entry);
    // ncurses tells a printing terminal (1) from one it does not know (0, or -1 without a
    // database).
    throw TerminalTypeUnusable(status == 1 ? "is a printing terminal"
                                           : "is not a terminal type this system knows");
  }
}

TerminfoEntry::~TerminfoEntry() {
  if (TERMINAL* entry = set_curterm(nullptr)) del_curterm(entry);
}

}  // namespace console::terminal
