#pragma once

#include <deque>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/console.h"

namespace console {

// Thrown by the test console when the program polls with nothing left to deliver: the program
// is waiting, and the test can now look at the screen. Its destructor is defined with the test
// console, so the type's marks stay in the test library.
struct ProgramWaiting {
  virtual ~ProgramWaiting();
};

// A sound the program made: a tone, or the standard beep (hertz 0).
struct Sound {
  double hertz = 0;
  double ticks = 0;
  bool beep() const { return hertz == 0; }
  friend bool operator==(const Sound&, const Sound&) = default;
};

// A console back end held in memory: a scripted key queue, a clock the test drives, and a log
// of sounds. An empty poll moves the clock on by the poll's wait, so timers run as the program
// polls; a sound moves it on by the sound's length.
class TestConsole : public ConsoleBackend {
 public:
  // Keys delivered as soon as the program polls, in order.
  void Press(const KeyCode& key) { script_.push_back({kNow, key}); }
  void Type(const std::string& chars);
  // A key delivered at a given time of the test clock (seconds), after those before it.
  void PressAt(double seconds, const KeyCode& key) { script_.push_back({seconds, key}); }
  // With no more keys, the program keeps polling until the clock reaches this time.
  void RunUntil(double seconds) { script_.push_back({seconds, {}}); }

  double now() const { return now_; }
  void set_now(double seconds) { now_ = seconds; }
  // The wall clock is this time of day plus the test clock.
  void set_time_of_day(int hours, int minutes, int seconds) {
    day_start_ = hours * 3600.0 + minutes * 60.0 + seconds;
  }

  const std::vector<Sound>& sounds() const { return sounds_; }
  void clear_sounds() { sounds_.clear(); }
  int presents() const { return presents_; }
  bool keys_left() const { return !script_.empty(); }

  void Present(const Screen&, std::uint64_t) override { ++presents_; }
  KeyCode NextKey(double max_wait_seconds) override;
  double MonotonicSeconds() override { return now_; }
  TimeOfDay WallClock() override;
  void PlayTone(double hertz, double ticks) override;
  void Bell() override { sounds_.push_back({0, 0}); }

 private:
  static constexpr double kNow = -1;
  struct Event {
    double at;
    KeyCode key;  // empty: only a time to run the clock up to
  };

  std::deque<Event> script_;
  double now_ = 0;
  double day_start_ = 9 * 3600.0;
  std::vector<Sound> sounds_;
  int presents_ = 0;
};

}  // namespace console
