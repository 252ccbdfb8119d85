/*
 * Queue turns each tone into samples at the end of unwritten_, and Feed hands the device as many
 * as it takes without waiting. What is left, from index written_ on, goes out in later calls of
 * Feed, so a tone longer than the device's buffer needs Feed called again and again.
 */
#include "console/sound/audio_output.h"

#include <algorithm>

namespace console::sound {

// device_ is declared first, so it is set before the other two read it. 960 frames at 48000 give a
// feed interval of 5 ms.
AudioOutput::AudioOutput(std::unique_ptr<PcmDevice> device)
    : device_(std::move(device)),
      wave_(device_->frames_per_second(), kAmplitude),
      feed_interval_(static_cast<double>(device_->buffer_frames()) / 4 /
                     device_->frames_per_second()) {}

bool AudioOutput::Queue(double hertz, double seconds, double now) {
  const double heard_until = HeardUntil(now);
  if (now > heard_until + kJoinWindow) {
    wave_.Restart();
    queued_until_ = now;
  } else {
    queued_until_ = std::max(queued_until_, heard_until);
  }
  const std::size_t before = unwritten_.size();
  wave_.Append(hertz, seconds, unwritten_);
  queued_until_ += static_cast<double>(unwritten_.size() - before) / device_->frames_per_second();
  return Feed(now);
}

bool AudioOutput::Feed(double /*now*/) {
  while (written_ < unwritten_.size()) {
    const std::optional<long> taken = device_->Write(
        unwritten_.data() + written_, static_cast<long>(unwritten_.size() - written_));
    if (!taken) return false;
    // A full device is no failure; the rest waits for the next Feed.
    if (*taken == 0) break;
    written_ += static_cast<std::size_t>(*taken);
  }
  // written_ is an index into unwritten_, so the two are reset together.
  if (written_ == unwritten_.size()) {
    unwritten_.clear();
    written_ = 0;
  }
  return true;
}

double AudioOutput::HeardUntil(double now) {
  // A device that tells how much it still holds knows best; one that cannot (it takes samples
  // as fast as they come) is timed by the clock.
  const long pending = device_->Delay() + static_cast<long>(unwritten_.size() - written_);
  return std::max(queued_until_, now + static_cast<double>(pending) / device_->frames_per_second());
}

void AudioOutput::Silence() {
  device_->Drop();
  unwritten_.clear();
  written_ = 0;
  queued_until_ = 0;
}

}  // namespace console::sound
