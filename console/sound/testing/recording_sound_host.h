#pragma once

#include <vector>

#include "console/sound/sound_player.h"

namespace console::sound::test_support {

// A program's clock that moves only while the player waits; it notes every bell and can be told
// to stop the program at a given time.
class RecordingSoundHost final : public SoundHost {
 public:
  double Now() override { return now; }
  bool Wait(double seconds) override {
    ++waits;
    if (seconds < 0) negative_wait = true;
    if (now + seconds >= stop_at) {
      now = stop_at;
      return false;
    }
    now += seconds;
    return true;
  }
  void RingBell() override { bells.push_back(now); }

  double now = 100;
  double stop_at = 1e9;
  int waits = 0;
  bool negative_wait = false;
  std::vector<double> bells;
};

}  // namespace console::sound::test_support
