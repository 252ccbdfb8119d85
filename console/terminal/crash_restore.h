#pragma once

#include <termios.h>

#include <string_view>

// Leaves the terminal usable when a program dies without its orderly restore: on a crash signal
// (SEGV, BUS, FPE, ILL, ABRT) and at exit(). All it needs is prepared when it is armed, so the
// restore itself is safe inside a signal handler; then the signal takes its course.
namespace console::terminal::crash_restore {

// `leave` is what to send to leave the program's screen (attributes off, cursor shown, main
// screen back), `settings` what to set the terminal to. Arming again replaces both.
void Arm(int fd, const termios& settings, std::string_view leave);
// The orderly restore has run: nothing more to do, and the crash signals act as before.
void Disarm();
// Restores now, once, if armed. Async-signal-safe.
void RestoreNow() noexcept;

}  // namespace console::terminal::crash_restore
