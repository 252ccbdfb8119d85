#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/colors.h"
#include "console/key.h"
#include "console/screen.h"

namespace console {

// A number item for Print: written as its number text followed by one blank.
struct Num {
  long value;
};

// The console operations of a program: drawing on the screen model, the keyboard, the clock and
// the loudspeaker. All drawing goes to the model; the back end is shown it whenever the program
// waits or may take a while (at every poll, before a sound, before a file operation or a
// hand-over, on Flush). Switching to text mode, hiding the key line and forcing Caps Lock have
// no counterpart on a terminal (the screen is always 80 x 25 text, row 25 holds no legend, and
// every letter test accepts both cases): there are no such operations.
class Console {
 public:
  explicit Console(ConsoleBackend& backend) : backend_(backend) {}

  void ClearScreen() { screen_.Clear(); }
  void Locate(std::optional<int> row, std::optional<int> col, std::optional<bool> visible = {}) {
    screen_.Locate(row, col, visible);
  }
  void SetColor(ColorPair color) { screen_.SetColor(color); }

  template <typename... Items>
  void Print(const Items&... items) {
    (WriteItem(items), ...);
  }
  template <typename... Items>
  void PrintLine(const Items&... items) {
    (WriteItem(items), ...);
    screen_.LineBreak();
  }

  // Waits for the oldest key. Unless told by ChangesAt when what the screen shows changes
  // next, it blocks until a key comes; else it returns empty at that moment.
  KeyCode PollKey();
  // Something on the screen changes at this reading of Clock(): the next poll returns by then.
  // Taken by that poll; the earliest of several counts.
  void ChangesAt(double clock_seconds);
  // The Clock() reading at which the time of day shows its next second.
  double NextSecondOfTheDay();

  double Clock() { return backend_.MonotonicSeconds(); }
  std::string TimeOfDayText() { return TimeOfDayNow().text; }
  // The time of day as "HH:MM:SS" and the Clock() reading at which it shows its next second,
  // from one reading of the wall clock.
  struct TimeOfDayShown {
    std::string text;
    double next_second;
  };
  TimeOfDayShown TimeOfDayNow();

  // Duration in clock ticks of 1/18.2 second.
  void Tone(double hertz, double ticks);
  void Beep();

  void Flush() { Present(); }
  // See ConsoleBackend::CheckForStop.
  void CheckForStop() { backend_.CheckForStop(); }
  void PrepareForHandOver() {
    Present();
    backend_.PrepareForHandOver();
  }

  const Screen& screen() const { return screen_; }
  ConsoleBackend& backend() { return backend_; }

  static constexpr double kTicksPerSecond = 18.2;

 private:
  void WriteItem(std::string_view text) { screen_.WriteText(text); }
  void WriteItem(const std::string& text) { screen_.WriteText(text); }
  void WriteItem(const char* text) { screen_.WriteText(text); }
  void WriteItem(char c) { screen_.WriteText(std::string_view(&c, 1)); }
  void WriteItem(Num n) { screen_.WriteNumber(n.value); }
  void Present();

  ConsoleBackend& backend_;
  std::optional<double> changes_at_;
  std::uint64_t presented_revision_ = ~std::uint64_t{0};
  bool presented_once_ = false;
  Screen screen_;
  // What the back end was last shown. The waits rewrite the clock and prompts on every poll;
  // when that leaves the screen as it was, the back end is not troubled at all.
  Screen presented_;
};

}  // namespace console
