#include "console/sound/sound_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "console/sound/audio_output.h"
#include "console/sound/pcm_device.h"
#include "console/sound/testing/recording_sound_host.h"

namespace console::sound {
namespace {

using FakeHost = test_support::RecordingSoundHost;

constexpr double kClick = 0.2 / 18.2;
constexpr double kBuzzTone = 0.1 / 18.2;
constexpr double kWrong = 6 / 18.2;
constexpr double kBeep = kBeepSeconds + kBeepRestSeconds;

// An audio device that plays at the host's clock: it holds at most its buffer and gives up one
// frame per 1/48000 s, each heard `latency` frames later; once all is heard it starts afresh
// with the next write. It can be made to fail after some writes, or to stop playing.
class FakePcm final : public PcmDevice {
 public:
  FakePcm(const double& clock, int& drops) : drops_(drops), clock_(clock) {}
  int frames_per_second() const override { return kFramesPerSecond; }
  long buffer_frames() const override { return 960; }
  std::optional<long> Write(const std::int16_t* frames, long count) override {
    if (writes_left == 0) return std::nullopt;
    --writes_left;
    if (Delay() == 0) {  // run dry: the next frame plays at once
      start_ = clock_;
      written_ = 0;
    }
    const long taken =
        std::min(count, buffer_frames() - (written_ - std::min(written_, Elapsed())));
    written_ += taken;
    played.insert(played.end(), frames, frames + taken);
    return taken;
  }
  long Delay() override { return written_ - std::min(written_, std::max(0L, Elapsed() - latency)); }
  void Drop() override {
    written_ = 0;
    ++drops_;
  }

  long writes_left = 1 << 30;
  long latency = 0;
  bool stalled = false;
  std::vector<std::int16_t> played;

 private:
  long Elapsed() const { return stalled ? 0 : std::lround((clock_ - start_) * kFramesPerSecond); }
  int& drops_;
  const double& clock_;
  double start_ = 0;
  long written_ = 0;
};

// The player on a fake device; `pcm` is gone once the player has let the device go.
struct AudioRig {
  FakeHost host;
  int drops = 0;
  FakePcm* pcm = nullptr;
  std::unique_ptr<SoundPlayer> player;
  AudioRig() {
    auto device = std::make_unique<FakePcm>(host.now, drops);
    pcm = device.get();
    player = std::make_unique<SoundPlayer>(SoundPath::kAudio,
                                           std::make_unique<AudioOutput>(std::move(device)));
  }
};

TEST(SoundPlayerTest, EachPathHoldsTheProgramForEachSoundsLength) {
  const struct {
    double hertz;  // 0: the beep
    double seconds;
  } sounds[] = {{200, kClick}, {50, kWrong}, {0, kBeep}, {50, kBuzzTone}};
  for (const SoundPath path : {SoundPath::kBell, SoundPath::kOff, SoundPath::kAudio}) {
    SCOPED_TRACE(SoundPathName(path));
    for (const auto& sound : sounds) {
      SCOPED_TRACE(sound.hertz);
      AudioRig rig;
      FakeHost& host = rig.host;
      SoundPlayer bare(path, nullptr);
      SoundPlayer& player = path == SoundPath::kAudio ? *rig.player : bare;
      const double start = host.now;
      if (sound.hertz == 0) {
        player.Beep(host);
      } else {
        player.Tone(sound.hertz, sound.seconds, host);
      }
      const double lead = path == SoundPath::kAudio ? AudioOutput::kLead : 0;
      EXPECT_NEAR(host.now - start, sound.seconds - lead, 1e-4);
      EXPECT_FALSE(host.negative_wait);
    }
  }
}

TEST(SoundPlayerTest, BellRingsOncePerBeepAndPerToneButOnceForABuzz) {
  FakeHost host;
  SoundPlayer player(SoundPath::kBell, nullptr);
  player.Tone(100, kClick, host);  // a refused key
  player.Tone(100, kClick, host);  // a key typed ahead, refused at once: one sound to the ear
  host.Wait(1);
  player.Tone(100, kClick, host);  // a refusal a moment later rings again
  const double beep_at = host.now;
  player.Beep(host);
  player.Beep(host);
  const double buzz_at = host.now;
  for (int i = 0; i < 100; ++i) player.Tone(50, kBuzzTone, host);
  host.Wait(0.1);
  const double wrong_at = host.now;
  player.Tone(50, kWrong, host);
  ASSERT_EQ(host.bells.size(), 6u);
  EXPECT_DOUBLE_EQ(host.bells[2], beep_at);
  EXPECT_NEAR(host.bells[3], beep_at + kBeep, 1e-9) << "two beeps are two rings, a beep apart";
  EXPECT_DOUBLE_EQ(host.bells[4], buzz_at);
  EXPECT_NEAR(host.now - buzz_at, 100 * kBuzzTone + 0.1 + kWrong, 1e-9);
  // A tone of the buzz's pitch after a pause rings: it carries nothing on.
  EXPECT_DOUBLE_EQ(host.bells[5], wrong_at);
}

TEST(SoundPlayerTest, RingsBellRule) {
  const struct {
    bool beep;
    double hertz, previous_hertz, since_end;
    bool rings;
  } cases[] = {
      {true, 800, 800, 0, true}, {false, 50, 50, 0.0001, false}, {false, 50, 50, -0.002, false},
      {false, 50, 100, 0, true}, {false, 50, 50, 0.5, true},     {false, 100, -1, 1e9, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RingsBell(c.beep, c.hertz, c.previous_hertz, c.since_end), c.rings)
        << c.beep << " " << c.hertz << " after " << c.previous_hertz << ", " << c.since_end;
  }
}

TEST(SoundPlayerTest, OffNeverRings) {
  FakeHost host;
  SoundPlayer player(SoundPath::kOff, nullptr);
  player.Beep(host);
  player.Tone(200, kClick, host);
  EXPECT_TRUE(host.bells.empty());
  EXPECT_NEAR(host.now - 100, kBeep + kClick, 1e-9);
}

TEST(SoundPlayerTest, AudioPlaysEveryFrameAndABuzzIsOneUnbrokenSound) {
  AudioRig rig;
  rig.player->Beep(rig.host);
  for (int i = 0; i < 100; ++i) rig.player->Tone(50, kBuzzTone, rig.host);
  // Each piece of the buzz is handed over while the one before still plays: no frame of silence
  // between them, and the wave runs on as one 50 Hz wave.
  const std::vector<std::int16_t>& played = rig.pcm->played;
  ASSERT_EQ(played.size(), 9600u + 2400 + 26374);
  std::vector<std::int16_t> expected;
  SquareWave wave(kFramesPerSecond, AudioOutput::kAmplitude);
  wave.Append(kBeepHertz, kBeepSeconds, expected);
  wave.Append(0, kBeepRestSeconds, expected);
  wave.Append(50, 10 / 18.2, expected);
  EXPECT_TRUE(played == expected);
  EXPECT_TRUE(rig.host.bells.empty());
}

TEST(SoundPlayerTest, ALongToneIsFedAPieceAtATimeWhileTheProgramWaits) {
  AudioRig rig;
  rig.player->Tone(50, kWrong, rig.host);
  EXPECT_EQ(rig.pcm->played.size(), 15824u);
  // A buffer of 960 frames (20 ms) lasts through 330 ms only if it is topped up often enough.
  EXPECT_GE(rig.host.waits, 15824 / 960);
}

TEST(SoundPlayerTest, ADeviceThatFailsGivesWayToTheBellAndTheProgramGoesOn) {
  const struct {
    const char* when;
    long writes;
    int bells;
  } cases[] = {
      {"at the first sound", 0, 2},
      {"during the long tone", 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    AudioRig rig;
    rig.pcm->writes_left = c.writes;
    rig.player->Tone(50, kWrong, rig.host);
    rig.player->Beep(rig.host);
    EXPECT_EQ(rig.player->path(), SoundPath::kBell);
    EXPECT_EQ(static_cast<int>(rig.host.bells.size()), c.bells);
    EXPECT_NEAR(rig.host.now - 100, kWrong + kBeep, 0.01) << "each sound still takes its time";
  }
}

TEST(SoundPlayerTest, ADeviceWithALatencyOfItsOwnHoldsTheProgramUntilTheToneIsHeard) {
  AudioRig rig;
  rig.pcm->latency = 1920;  // 40 ms, as a desktop sound server may add
  rig.player->Tone(50, kWrong, rig.host);
  EXPECT_NEAR(rig.host.now - 100, kWrong + 0.04 - AudioOutput::kLead, 0.002);
  // A tone asked for now joins the one still on its way: the wave runs on.
  rig.player->Tone(50, kWrong, rig.host);
  std::vector<std::int16_t> expected;
  SquareWave wave(kFramesPerSecond, AudioOutput::kAmplitude);
  wave.Append(50, 2 * kWrong, expected);
  EXPECT_TRUE(rig.pcm->played == expected);
}

TEST(SoundPlayerTest, ADeviceThatStopsPlayingDoesNotHoldTheProgram) {
  AudioRig rig;
  rig.pcm->stalled = true;
  rig.player->Tone(200, kClick, rig.host);
  rig.player->Tone(200, kClick, rig.host);
  EXPECT_LT(rig.host.now - 100, 2 * kClick + 0.6);
}

TEST(SoundPlayerTest, AStopCutsTheSoundShort) {
  AudioRig rig;
  rig.host.stop_at = 100.1;
  rig.player->Tone(50, kWrong, rig.host);
  EXPECT_DOUBLE_EQ(rig.host.now, 100.1);
  EXPECT_EQ(rig.drops, 1);
}

TEST(SoundPlayerTest, AfterFinishTheDeviceIsLetGoAndTheBellTakesOver) {
  AudioRig rig;
  rig.player->Tone(200, kClick, rig.host);
  const double before = rig.host.now;
  rig.player->Finish(rig.host);
  EXPECT_NEAR(rig.host.now - before, AudioOutput::kLead, 1e-4) << "the tail is heard first";
  EXPECT_EQ(rig.drops, 1);
  EXPECT_EQ(rig.player->path(), SoundPath::kBell);
}

// The audio device is only looked for at start and opened at the first sound; whatever it does
// then, the sounds take the path a device opened at start would have given them.
TEST(SoundPlayerTest, TheAudioDeviceIsOpenedAtTheFirstSoundAndThePathIsTheSame) {
  struct Case {
    const char* what;
    bool audio_there;  // what the look at start finds
    bool audio_opens;
    bool console_opens;
    std::vector<SoundPath> opened_at_start;
    std::vector<SoundPath> opened_at_first_sound;
    SoundPath path;
  };
  using P = SoundPath;
  const Case cases[] = {
      {"audio", true, true, true, {}, {P::kAudio}, P::kAudio},
      {"audio that fails to open", true, false, true, {}, {P::kAudio, P::kConsole}, P::kConsole},
      {"audio and console failing", true, false, false, {}, {P::kAudio, P::kConsole}, P::kBell},
      {"no audio", false, true, true, {P::kConsole}, {}, P::kConsole},
      {"nothing", false, false, false, {P::kConsole}, {}, P::kBell},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHost host;
    int drops = 0;
    FakePcm* pcm = nullptr;
    std::vector<SoundPath> opened;
    auto player = SoundPlayer::Open(
        {P::kAudio, P::kConsole, P::kBell},
        [&](SoundPath path) { return path != P::kAudio || c.audio_there; },
        [&](SoundPath path) -> std::unique_ptr<ToneOutput> {
          opened.push_back(path);
          if (!(path == P::kAudio ? c.audio_opens : c.console_opens)) return nullptr;
          auto device = std::make_unique<FakePcm>(host.now, drops);
          pcm = device.get();
          return std::make_unique<AudioOutput>(std::move(device));
        });
    EXPECT_EQ(opened, c.opened_at_start);
    opened.clear();
    player->Beep(host);
    EXPECT_EQ(opened, c.opened_at_first_sound);
    EXPECT_EQ(player->path(), c.path);
    if (c.path == P::kBell) {
      EXPECT_EQ(host.bells.size(), 1u);
    } else {
      ASSERT_NE(pcm, nullptr);
      EXPECT_EQ(pcm->played.size(), 9600u + 2400u) << "the beep and its rest, whole";
      EXPECT_TRUE(host.bells.empty());
    }
  }
}

TEST(SoundPlayerTest, AnAudioDeviceNeverSoundedIsNeverOpenedAndFinishLeavesTheBell) {
  FakeHost host;
  int opened = 0;
  auto player = SoundPlayer::Open(
      {SoundPath::kAudio, SoundPath::kBell}, [](SoundPath) { return true; },
      [&](SoundPath) -> std::unique_ptr<ToneOutput> {
        ++opened;
        return nullptr;
      });
  player->Finish(host);
  player->Beep(host);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(player->path(), SoundPath::kBell);
  EXPECT_EQ(host.bells.size(), 1u);
}

}  // namespace
}  // namespace console::sound
