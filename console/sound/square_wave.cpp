#include "console/sound/square_wave.h"

#include <algorithm>

#include "console/rounding.h"

namespace console::sound {

void SquareWave::Append(double hertz, double seconds, std::vector<std::int16_t>& out) {
  total_seconds_ += std::max(0.0, seconds);
  const long long end = static_cast<long long>(RoundToNearest(total_seconds_ * rate_));
  const long long frames = end - total_frames_;
  total_frames_ = end;
  if (hertz <= 0) {
    out.insert(out.end(), static_cast<std::size_t>(frames), 0);
    after_silence_ = true;
    return;
  }
  if (after_silence_) phase_ = 0;
  after_silence_ = false;
  const double cycle = rate_;
  const double half = cycle / 2;
  out.reserve(out.size() + static_cast<std::size_t>(frames));
  for (long long i = 0; i < frames; ++i) {
    out.push_back(phase_ < half ? amplitude_ : static_cast<std::int16_t>(-amplitude_));
    phase_ += hertz;
    if (phase_ >= cycle) phase_ = RemainderAfterWholeMultiples(phase_, cycle);
  }
}

void SquareWave::Restart() {
  total_seconds_ = 0;
  total_frames_ = 0;
  phase_ = 0;
  after_silence_ = true;
}

}  // namespace console::sound
