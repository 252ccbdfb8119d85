#pragma once

#include <memory>

namespace console::sound {

// The programmable interval timer behind the console's tone generator counts at this rate; a
// tone's pitch is this rate divided by the divisor it is given.
inline constexpr double kToneTimerHertz = 1193182;

// The divisor that comes nearest to `hertz`, within what the timer can hold (1 to 65535);
// 0, which silences the generator, for hertz 0 or less.
unsigned ToneDivisor(double hertz);

// The argument of the console's timed-tone request: the length in milliseconds in the upper 16
// bits (at least 1, since 0 would mean silence, rounded up so that the next tone replaces this
// one before it stops), the divisor in the lower 16.
unsigned long TimedToneArgument(double hertz, double seconds);

// The console device the tone requests go to; the real one passes them to ioctl on the
// terminal, a test's one writes them down.
class ConsoleToneDevice {
 public:
  virtual ~ConsoleToneDevice() = default;
  // Starts a tone that the kernel stops by itself after its length; false when refused.
  virtual bool TimedTone(unsigned long argument) = 0;
  // Stops any tone at once.
  virtual bool Silence() = 0;
};

// The tone generator of the virtual console open on `terminal_fd`, or nothing when that is not
// a virtual console or the program may not drive its generator.
std::unique_ptr<ConsoleToneDevice> OpenConsoleToneDevice(int terminal_fd);

}  // namespace console::sound
