#pragma once

#include <cstdint>
#include <vector>

namespace console::sound {

// Mono 16-bit samples of square waves. Lengths follow a running total, so that a hundred short
// tones in a row last exactly as long as one tone of their summed length; a tone that follows
// another goes on with the wave where it stood, so a change of tone makes no click.
class SquareWave {
 public:
  SquareWave(int frames_per_second, std::int16_t amplitude)
      : rate_(frames_per_second), amplitude_(amplitude) {}

  // Appends `seconds` of a square wave of `hertz` to `out`; hertz 0 or less appends silence.
  // A wave after silence (or after Restart) begins with the first sample of its high half.
  void Append(double hertz, double seconds, std::vector<std::int16_t>& out);
  // What comes next is a sound of its own: the running total starts again at zero.
  void Restart();

  int frames_per_second() const { return rate_; }

 private:
  int rate_;
  std::int16_t amplitude_;
  double total_seconds_ = 0;
  long long total_frames_ = 0;
  // Where the wave stands, in hertz-frames: one cycle is `rate_` of them, so whole frequencies
  // add up without rounding.
  double phase_ = 0;
  bool after_silence_ = true;
};

}  // namespace console::sound
