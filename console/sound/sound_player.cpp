/*
 * Plays a sound by queueing its parts on the output, if there is one, and then holding the program
 * in WaitUntil, which keeps the output fed until the sound is heard. Without an output the same
 * wait runs by the clock alone. A device that fails is let go by FallBackToBell, which leaves
 * output_ empty, so the other methods test output_ to know whether a device is in use. Tone, Beep
 * and path() first open what Open has put off.
 */
#include "console/sound/sound_player.h"

#include <algorithm>
#include <cmath>

#include "console/sound/audio_output.h"
#include "console/sound/console_output.h"
#include "console/sound/console_tone.h"
#include "console/sound/pcm_device.h"

namespace console::sound {
namespace {

// Sounds closer together than this are one sound to the ear.
constexpr double kJoinedSeconds = 0.020;
// A device may hold a sound longer than its length (its own latency), but a device that stops
// taking samples must not hold the program: this is the most it may add.
constexpr double kLongestDeviceDelay = 0.25;

bool MayOpen(SoundPath path) {
  return path != SoundPath::kAudio || AlsaDeviceMayOpen();
}

std::unique_ptr<ToneOutput> OpenOutput(SoundPath path, int terminal_fd) {
  switch (path) {
    case SoundPath::kAudio:
      if (auto device = OpenAlsaDevice()) return std::make_unique<AudioOutput>(std::move(device));
      return nullptr;
    case SoundPath::kConsole:
      if (auto device = OpenConsoleToneDevice(terminal_fd)) {
        return std::make_unique<ConsoleOutput>(std::move(device));
      }
      return nullptr;
    case SoundPath::kBell:
    case SoundPath::kOff:
      return nullptr;
  }
  return nullptr;
}

}  // namespace

// The gap is negative when a tone comes before the end of the last one, as after an early release,
// so its size is compared: at equal pitch -0.002 s joins and 0.5 s rings.
bool RingsBell(bool beep, double hertz, double previous_hertz, double since_previous_end) {
  if (beep) return true;
  return !(hertz == previous_hertz && std::fabs(since_previous_end) <= kJoinedSeconds);
}

SoundPlayer::SoundPlayer(SoundPath path, std::unique_ptr<ToneOutput> output)
    : path_(path), output_(std::move(output)) {
  if (!output_ && (path_ == SoundPath::kAudio || path_ == SoundPath::kConsole)) FallBackToBell();
}

SoundPlayer::~SoundPlayer() {
  if (output_) output_->Silence();
}

std::unique_ptr<SoundPlayer> SoundPlayer::Open(const std::vector<SoundPath>& paths,
                                               int terminal_fd) {
  return Open(paths, MayOpen,
              [terminal_fd](SoundPath path) { return OpenOutput(path, terminal_fd); });
}

std::unique_ptr<SoundPlayer> SoundPlayer::Open(const std::vector<SoundPath>& paths,
                                               DeviceProbe probe, DeviceOpener opener) {
  // kOff without an output keeps the constructor from falling back to the bell; the path is set on
  // each way out below.
  auto player = std::make_unique<SoundPlayer>(SoundPath::kOff, nullptr);
  player->probe_ = std::move(probe);
  player->opener_ = std::move(opener);
  for (auto path = paths.begin(); path != paths.end(); ++path) {
    if (*path == SoundPath::kAudio && player->probe_(*path)) {
      player->path_ = SoundPath::kAudio;
      // The audio path itself is kept in the list, so that the first sound tries it and then, if
      // it fails, the ones after it.
      player->put_off_.assign(path, paths.end());
      return player;
    }
    if (*path != SoundPath::kAudio) {
      player->OpenFirstOf(std::vector<SoundPath>(path, paths.end()));
      return player;
    }
  }
  // Reached only when the list is empty or names nothing but an audio device that the probe did
  // not find.
  player->path_ = SoundPath::kBell;
  return player;
}

void SoundPlayer::OpenFirstOf(const std::vector<SoundPath>& paths) {
  for (const SoundPath path : paths) {
    if (path == SoundPath::kBell || path == SoundPath::kOff) {
      path_ = path;
      return;
    }
    if (!probe_(path)) continue;
    if (auto output = opener_(path)) {
      path_ = path;
      output_ = std::move(output);
      return;
    }
  }
  path_ = SoundPath::kBell;
}

void SoundPlayer::OpenPutOff() {
  if (put_off_.empty()) return;
  const std::vector<SoundPath> paths = std::move(put_off_);
  // Emptied before the attempt, so that it is made once, whatever comes of it.
  put_off_.clear();
  OpenFirstOf(paths);
}

void SoundPlayer::Tone(double hertz, double seconds, SoundHost& host) {
  OpenPutOff();
  Play({{hertz, std::max(0.0, seconds)}}, false, host);
}

void SoundPlayer::Beep(SoundHost& host) {
  OpenPutOff();
  Play({{kBeepHertz, kBeepSeconds}, {0, kBeepRestSeconds}}, true, host);
}

void SoundPlayer::Play(const std::vector<Part>& parts, bool beep, SoundHost& host) {
  const double now = host.Now();
  double seconds = 0;
  for (const Part& part : parts) seconds += part.seconds;
  const double first_hertz = parts.front().hertz;
  // Decided before last_hertz_ and last_end_ are overwritten below. A rest, at 0 Hz, does not
  // ring.
  const bool ring = first_hertz > 0 && RingsBell(beep, first_hertz, last_hertz_, now - last_end_);

  if (output_) {
    bool ok = true;
    for (const Part& part : parts) ok = ok && output_->Queue(part.hertz, part.seconds, now);
    if (!ok) FallBackToBell();
  }
  double release_at = now + seconds;
  // Tested afresh, since a refusal above has emptied output_; the sound that was refused then
  // rings the bell.
  if (output_) {
    release_at = output_->HeardUntil(now) - output_->Lead();
  } else if (path_ == SoundPath::kBell && ring) {
    host.RingBell();
  }
  // -1 matches no pitch that sounds, so an 800 Hz tone right after a beep rings again.
  last_hertz_ = beep ? -1 : first_hertz;
  last_end_ = std::max(now + seconds, release_at);
  WaitUntil(release_at, now + seconds + kLongestDeviceDelay, host);
}

void SoundPlayer::WaitUntil(double release_at, double latest, SoundHost& host) {
  for (;;) {
    const double now = host.Now();
    if (output_) {
      // Fed before the time is checked, so even a sound already due is handed over. On failure
      // release_at stays as it was, and the rest of the sound's time passes without the device.
      if (!output_->Feed(now)) {
        FallBackToBell();
      } else {
        // The device may hold more than the clock said; what it plays is what counts.
        release_at = std::max(release_at, output_->HeardUntil(now) - output_->Lead());
      }
    }
    release_at = std::min(release_at, latest);
    if (now >= release_at) return;
    double wait = release_at - now;
    // A wait longer than the feed interval could let the device's buffer run empty in the middle
    // of a tone.
    if (output_) wait = std::min(wait, output_->FeedInterval());
    if (!host.Wait(wait)) {
      if (output_) output_->Silence();
      return;
    }
  }
}

void SoundPlayer::Finish(SoundHost& host) {
  // A device put off and never sounded goes the way an open one would.
  if (!put_off_.empty()) {
    put_off_.clear();
    path_ = SoundPath::kBell;
  }
  if (!output_) return;
  const double now = host.Now();
  // No lead is taken off here: no next tone is coming, so the last 3 ms on audio are waited out
  // too.
  WaitUntil(output_->HeardUntil(now), now + kLongestDeviceDelay, host);
  FallBackToBell();
}

void SoundPlayer::FallBackToBell() {
  // This throws away what is not yet heard, which is why Finish waits before it comes here.
  if (output_) output_->Silence();
  output_.reset();
  path_ = SoundPath::kBell;
}

}  // namespace console::sound
