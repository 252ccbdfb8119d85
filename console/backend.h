#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "console/key.h"
#include "console/screen.h"

namespace console {

struct TimeOfDay {
  int hours = 0;
  int minutes = 0;
  int seconds = 0;
  // How far into the current second, 0 to under 1: when the next second begins.
  double fraction = 0;
};

// What a console needs from the machine it runs on: the terminal for real use, or the test
// console, which keeps everything in memory.
class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Shows the screen as it now stands; sends only what changed since the last present. The
  // rows not written after revision `unchanged_before` are as they were at that present (0:
  // any row may have changed).
  virtual void Present(const Screen& screen, std::uint64_t unchanged_before) = 0;
  // The oldest waiting key, or an empty code when none arrives within `max_wait_seconds`
  // (kWaitForever: only a key ends the wait). Throws ConsoleClosed when the terminal has gone or
  // the program was told to stop.
  virtual KeyCode NextKey(double max_wait_seconds) = 0;
  static constexpr double kWaitForever = std::numeric_limits<double>::infinity();
  // Seconds from a source that never jumps; only differences of two readings mean anything.
  virtual double MonotonicSeconds() = 0;
  virtual TimeOfDay WallClock() = 0;
  // Both hold the program until the sound has ended.
  // A tone's length is given in clock ticks of 1/18.2 second.
  virtual void PlayTone(double hertz, double ticks) = 0;
  virtual void Bell() = 0;
  // Called just before another program replaces this one on the same terminal.
  virtual void PrepareForHandOver() {}
  // Throws ConsoleClosed, as a key wait would, when the terminal has gone or a signal asked the
  // program to stop. Work that may take a while without waiting for a key (file operations,
  // tones) calls it between its steps, so that a stop is acted on soon whatever the program is
  // doing. Cheap: no system call while nothing has happened.
  virtual void CheckForStop() {}
};

// Thrown out of a key wait when the terminal has gone away (signal_number 0) or a signal asked
// the program to stop; the program ends without a hand-over.
struct ConsoleClosed {
  int signal_number = 0;
};

}  // namespace console
