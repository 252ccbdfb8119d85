#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace console::sound::test_support {

// An ALSA configuration of a test's own: its default device is ALSA's file plugin over the null
// device, so that everything a program plays through the real ALSA library lands, sample by
// sample, in a file, on any machine, with or without a sound card.
class AlsaCapture {
 public:
  AlsaCapture();
  ~AlsaCapture();
  AlsaCapture(const AlsaCapture&) = delete;
  AlsaCapture& operator=(const AlsaCapture&) = delete;

  // The value for ALSA_CONFIG_PATH.
  const std::string& config_path() const { return config_path_; }
  // What was played, as mono 16-bit samples (the file is complete once the device is closed).
  std::vector<std::int16_t> Samples() const;

 private:
  std::string dir_;
  std::string config_path_;
  std::string samples_path_;
};

// One sound in captured samples: a run of samples not silent, between silences.
struct Burst {
  long first_frame = 0;
  long frames = 0;
  // From the zero crossings: half a cycle from one to the next. 0 when fewer than two.
  double hertz = 0;
  // The sign changes inside the wave that do not fall where a steady wave of `hertz` would
  // put them, give or take a frame: a wave broken off and begun again shows here.
  int irregular_crossings = 0;
};

std::vector<Burst> Bursts(const std::vector<std::int16_t>& samples);

}  // namespace console::sound::test_support
