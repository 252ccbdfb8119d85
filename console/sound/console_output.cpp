#include "console/sound/console_output.h"

#include <algorithm>

namespace console::sound {

bool ConsoleOutput::Queue(double hertz, double seconds, double now) {
  seconds = std::max(0.0, seconds);
  // A rest needs nothing: the tone before it stops by itself at its end.
  if (hertz > 0 && !device_->TimedTone(TimedToneArgument(hertz, seconds))) return false;
  queued_until_ = std::max(queued_until_, now) + seconds;
  return true;
}

void ConsoleOutput::Silence() {
  device_->Silence();
  queued_until_ = 0;
}

}  // namespace console::sound
