#include "console/console.h"

#include <cstdio>

namespace console {

void Console::Present() {
  if (screen_.revision() == presented_revision_) return;
  presented_revision_ = screen_.revision();
  if (presented_once_ && screen_.LooksLike(presented_)) return;
  backend_.Present(screen_);
  presented_ = screen_;
  presented_once_ = true;
}

KeyCode Console::PollKey() {
  Present();
  return backend_.NextKey(kPollWaitSeconds);
}

std::string Console::TimeOfDayText() {
  const TimeOfDay t = backend_.WallClock();
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hours % 100, t.minutes % 100,
                t.seconds % 100);
  return text;
}

void Console::Tone(double hertz, double ticks) {
  Present();
  backend_.PlayTone(hertz, ticks);
}

void Console::Beep() {
  Present();
  backend_.Bell();
}

}  // namespace console
