#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "console/sound/sound_path.h"
#include "console/sound/tone_output.h"

namespace console::sound {

// What the player needs of the program while a sound plays: its steady clock, a wait that goes
// on taking in keys and signals, and the terminal's bell.
class SoundHost {
 public:
  virtual ~SoundHost() = default;
  virtual double Now() = 0;
  // Waits at most `seconds`; false when the program must stop now (a stop signal, the terminal
  // gone), and the sound is cut short.
  virtual bool Wait(double seconds) = 0;
  virtual void RingBell() = 0;
};

// The standard beep: a clear tone, then a short rest, so that two beeps are heard as two.
inline constexpr double kBeepHertz = 800;
inline constexpr double kBeepSeconds = 0.2;
inline constexpr double kBeepRestSeconds = 0.05;

// Plays the program's tones and beeps by one sound path, holding the program until each has been
// heard to its end. Nothing here ever fails the program: a device that stops working gives way
// to the bell for the rest of the run.
class SoundPlayer {
 public:
  // Opens the device of kAudio or kConsole, or gives nothing where it cannot be had.
  using DeviceOpener = std::function<std::unique_ptr<ToneOutput>(SoundPath)>;
  // Whether the device of kAudio or kConsole may be had, found without opening it.
  using DeviceProbe = std::function<bool(SoundPath)>;

  // `output` is the device of kAudio or kConsole; bell and off have none.
  SoundPlayer(SoundPath path, std::unique_ptr<ToneOutput> output);
  // The first path of `paths` whose device can be opened; `terminal_fd` is where the console's
  // tone generator would be. The audio device, whose library takes more setting up than all the
  // rest of a program's start and which most programs never sound, is only looked for at start
  // and opened at the first sound; where it cannot be opened then, the paths after it are tried
  // as they would have been at start.
  static std::unique_ptr<SoundPlayer> Open(const std::vector<SoundPath>& paths, int terminal_fd);
  static std::unique_ptr<SoundPlayer> Open(const std::vector<SoundPath>& paths, DeviceProbe probe,
                                           DeviceOpener opener);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  void Tone(double hertz, double seconds, SoundHost& host);
  void Beep(SoundHost& host);
  // Waits until the last sound has been heard whole and lets the device go, before another
  // program takes this one's place; a later sound rings the bell.
  void Finish(SoundHost& host);

  // The path sounds take; where the device was put off, asking opens it.
  SoundPath path() {
    OpenPutOff();
    return path_;
  }

 private:
  struct Part {
    double hertz;
    double seconds;
  };
  void Play(const std::vector<Part>& parts, bool rings_bell, SoundHost& host);
  // Keeps the device fed until `release_at` (moved later while the device says it still plays,
  // but never past `latest`).
  void WaitUntil(double release_at, double latest, SoundHost& host);
  void FallBackToBell();
  // Opens the first of `paths` that can be had, the bell where none can.
  void OpenFirstOf(const std::vector<SoundPath>& paths);
  // The device put off at start, opened before the first sound.
  void OpenPutOff();

  SoundPath path_;
  std::unique_ptr<ToneOutput> output_;
  // Until the first sound: the paths to try then (from the one whose device was put off), and
  // how their devices are looked for and opened.
  std::vector<SoundPath> put_off_;
  DeviceProbe probe_;
  DeviceOpener opener_;
  // The last sound, to tell a tone that continues it (one bell for a run of equal tones).
  double last_hertz_ = -1;
  double last_end_ = -1;
};

// Whether a tone rings the bell: every beep does, and every tone except one that carries on a
// tone of the same pitch that has just ended (a buzz made of many short tones rings once).
bool RingsBell(bool beep, double hertz, double previous_hertz, double since_previous_end);

}  // namespace console::sound
