#include "console/console.h"

#include <algorithm>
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
  double wait = ConsoleBackend::kWaitForever;
  if (changes_at_) {
    wait = std::max(0.0, *changes_at_ - Clock());
    changes_at_.reset();
  }
  return backend_.NextKey(wait);
}

void Console::ChangesAt(double clock_seconds) {
  if (!changes_at_ || clock_seconds < *changes_at_) changes_at_ = clock_seconds;
}

double Console::NextSecondOfTheDay() {
  const double now = Clock();
  const TimeOfDay t = backend_.WallClock();
  return now + (1.0 - t.fraction);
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
