#include "console/sound/testing/alsa_capture.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "console/sound/pcm_device.h"

namespace console::sound::test_support {

AlsaCapture::AlsaCapture() {
  std::string pattern = (std::filesystem::temp_directory_path() / "alsa-capture-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
  dir_ = pattern;
  config_path_ = dir_ + "/asound.conf";
  samples_path_ = dir_ + "/played.raw";
  std::ofstream config(config_path_);
  config << "pcm.!default {\n"
            "  type file\n"
            "  slave.pcm { type null }\n"
            "  file \""
         << samples_path_
         << "\"\n"
            "  format \"raw\"\n"
            "}\n";
  if (!config) throw std::runtime_error("cannot write " + config_path_);
}

AlsaCapture::~AlsaCapture() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

std::vector<std::int16_t> AlsaCapture::Samples() const {
  std::ifstream in(samples_path_, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto low = static_cast<unsigned char>(bytes[2 * i]);
    const auto high = static_cast<unsigned char>(bytes[2 * i + 1]);
    samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
  }
  return samples;
}

namespace {

Burst Measure(const std::vector<std::int16_t>& samples, long first, long end) {
  Burst burst{first, end - first, 0, 0};
  std::vector<long> crossings;
  for (long i = first + 1; i < end; ++i) {
    if ((samples[i] > 0) != (samples[i - 1] > 0)) crossings.push_back(i);
  }
  if (crossings.size() < 2) return burst;
  const double half_cycle = static_cast<double>(crossings.back() - crossings.front()) /
                            static_cast<double>(crossings.size() - 1);
  burst.hertz = kFramesPerSecond / (2 * half_cycle);
  for (std::size_t k = 0; k < crossings.size(); ++k) {
    const double expected = static_cast<double>(crossings.front()) + half_cycle * k;
    if (std::fabs(static_cast<double>(crossings[k]) - expected) > 1.5) ++burst.irregular_crossings;
  }
  return burst;
}

}  // namespace

std::vector<Burst> Bursts(const std::vector<std::int16_t>& samples) {
  std::vector<Burst> bursts;
  const long n = static_cast<long>(samples.size());
  long i = 0;
  while (i < n) {
    while (i < n && samples[i] == 0) ++i;
    if (i == n) break;
    const long first = i;
    while (i < n && samples[i] != 0) ++i;
    bursts.push_back(Measure(samples, first, i));
  }
  return bursts;
}

}  // namespace console::sound::test_support
