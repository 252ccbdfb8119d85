#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace console::sound {

// The rate the course plays at: every tone it plays is a whole number of frames per cycle.
inline constexpr int kFramesPerSecond = 48000;

// An audio device that plays mono 16-bit samples; the real one is ALSA's default device.
class PcmDevice {
 public:
  virtual ~PcmDevice() = default;

  virtual int frames_per_second() const = 0;
  // How many frames the device holds; it is kept fed in steps well under this.
  virtual long buffer_frames() const = 0;
  // Hands over as many of `count` frames as the device takes now without waiting: how many it
  // took, or nothing when the device has failed for good (unplugged, gone).
  virtual std::optional<long> Write(const std::int16_t* frames, long count) = 0;
  // Frames handed over but not yet heard, where the device can tell; 0 where it cannot.
  virtual long Delay() = 0;
  // Stops at once, throwing away what is not yet heard.
  virtual void Drop() = 0;
};

// ALSA's default playback device at kFramesPerSecond, or nothing when it cannot be opened.
// ALSA's own messages are kept off the terminal.
std::unique_ptr<PcmDevice> OpenAlsaDevice();

// Whether ALSA's default device may open, found without the library: there is a sound card, or
// a configuration that may give the default device elsewhere (ALSA_CONFIG_PATH, the machine's
// or the user's own files). False only where the device certainly cannot open.
bool AlsaDeviceMayOpen();

}  // namespace console::sound
