#pragma once

namespace console::sound {

// A device that plays tones one after the other: the audio device or the console's generator.
// Times are seconds of the program's steady clock.
class ToneOutput {
 public:
  virtual ~ToneOutput() = default;

  // Puts a tone (hertz 0: a rest) after what is still playing; a sound that comes within a
  // moment of the end of the one before joins it without a gap. False when the device failed.
  virtual bool Queue(double hertz, double seconds, double now) = 0;
  // Keeps the device fed; false when it failed.
  virtual bool Feed(double now) = 0;
  // When what was queued will have been heard to its end.
  virtual double HeardUntil(double now) = 0;
  // How long before HeardUntil the program may go on, so that a next sound joins in time.
  virtual double Lead() const = 0;
  // The longest the program may wait before Feed is due.
  virtual double FeedInterval() const = 0;
  // Stops at once: the program is ending.
  virtual void Silence() = 0;
};

}  // namespace console::sound
