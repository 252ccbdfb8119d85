#pragma once

#include <termios.h>

#include <string_view>

// Leaves the terminal usable when a program dies without its orderly restore: on a crash signal
// (SEGV, BUS, FPE, ILL, ABRT, TRAP, SYS) and at exit(). All it needs is prepared when it is
// armed, so the restore itself is safe inside a signal handler; then the signal takes its
// course. The handler runs on a signal stack of its own, so that it also runs when the crash
// is a stack overflow.
namespace console::terminal::crash_restore {

// `leave` is what to send to leave the program's screen (attributes off, cursor shown, main
// screen back), `settings` what to set the terminal to. Arming again replaces both.
void Arm(int fd, const termios& settings, std::string_view leave);
// The orderly restore has run: nothing more to do, and the crash signals act as before.
void Disarm();
// Restores now, once, if armed. Async-signal-safe.
void RestoreNow() noexcept;

bool IsCrashSignal(int signal_number);
// A crash signal that another process sent is no crash: it goes to `hook` (run inside the
// signal handler), which may let the program end in order. Null takes the hook away.
void SetSentSignalHook(void (*hook)(int));

}  // namespace console::terminal::crash_restore
