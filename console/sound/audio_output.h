#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "console/sound/pcm_device.h"
#include "console/sound/square_wave.h"
#include "console/sound/tone_output.h"

namespace console::sound {

// Tones as square waves on an audio device. The device's buffer is short, so that a tone starts
// at once; longer tones are handed over a piece at a time while the program waits.
class AudioOutput final : public ToneOutput {
 public:
  explicit AudioOutput(std::unique_ptr<PcmDevice> device);

  bool Queue(double hertz, double seconds, double now) override;
  bool Feed(double now) override;
  double HeardUntil(double now) override;
  double Lead() const override { return kLead; }
  double FeedInterval() const override { return feed_interval_; }
  void Silence() override;

  // A tenth of full scale: clearly heard, never loud.
  static constexpr std::int16_t kAmplitude = 3277;
  // Time enough for the program to come back with its next tone before the device runs dry.
  static constexpr double kLead = 0.003;
  // A sound that begins within this time of the end of the one before continues its wave.
  static constexpr double kJoinWindow = 0.020;

 private:
  std::unique_ptr<PcmDevice> device_;
  SquareWave wave_;
  std::vector<std::int16_t> unwritten_;
  std::size_t written_ = 0;  // of unwritten_, the frames already handed over
  double feed_interval_;
  double queued_until_ = 0;
};

}  // namespace console::sound
