// The sound player on the real ALSA library, its default device a file of the test's own.
#include "console/sound/testing/alsa_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "console/sound/sound_player.h"
#include "console/sound/testing/recording_sound_host.h"

namespace console::sound {
namespace {

using test_support::AlsaCapture;
using test_support::Bursts;
using test_support::RecordingSoundHost;

constexpr double kTick = 1 / 18.2;

class AlsaCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("ALSA_CONFIG_PATH", capture.config_path().c_str(), 1); }
  void TearDown() override { ::unsetenv("ALSA_CONFIG_PATH"); }

  std::unique_ptr<SoundPlayer> OpenAudio() {
    auto player = SoundPlayer::Open({SoundPath::kAudio, SoundPath::kBell}, -1);
    EXPECT_EQ(player->path(), SoundPath::kAudio);
    return player;
  }

  AlsaCapture capture;
  RecordingSoundHost host;
};

TEST_F(AlsaCaptureTest, EveryToneLandsWithItsPitchAndLength) {
  const struct {
    double hertz;
    double ticks;
    long frames;
  } tones[] = {{100, 0.2, 527}, {200, 0.2, 527}, {50, 6, 15824}, {440, 9.1, 24000}};
  {
    auto player = OpenAudio();
    for (const auto& tone : tones) {
      player->Tone(tone.hertz, tone.ticks * kTick, host);
      player->Tone(0, 0.01, host);  // a rest, to tell the tones apart in the file
    }
  }
  const std::vector<test_support::Burst> bursts = Bursts(capture.Samples());
  ASSERT_EQ(bursts.size(), std::size(tones));
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    SCOPED_TRACE(tones[i].hertz);
    // Lengths follow a running total: one tone may take a frame that another leaves.
    EXPECT_NEAR(bursts[i].frames, tones[i].frames, 1);
    EXPECT_NEAR(bursts[i].hertz, tones[i].hertz, tones[i].hertz * 0.01);
    EXPECT_EQ(bursts[i].irregular_crossings, 0);
  }
  EXPECT_TRUE(host.bells.empty());
}

TEST_F(AlsaCaptureTest, TheHundredTonesOfABuzzAreOneUnbrokenWave) {
  {
    auto player = OpenAudio();
    for (int i = 0; i < 100; ++i) player->Tone(50, 0.1 * kTick, host);
  }
  const std::vector<test_support::Burst> bursts = Bursts(capture.Samples());
  ASSERT_EQ(bursts.size(), 1u);
  EXPECT_EQ(bursts[0].frames, 26374);  // 0.549 s
  EXPECT_NEAR(bursts[0].hertz, 50, 0.1);
  EXPECT_EQ(bursts[0].irregular_crossings, 0);
}

TEST_F(AlsaCaptureTest, TwoBeepsAreTwoSoundsWithARestBetween) {
  {
    auto player = OpenAudio();
    player->Beep(host);
    player->Beep(host);
  }
  const std::vector<std::int16_t> samples = capture.Samples();
  const std::vector<test_support::Burst> bursts = Bursts(samples);
  ASSERT_EQ(bursts.size(), 2u);
  for (const test_support::Burst& beep : bursts) {
    EXPECT_EQ(beep.frames, 9600);
    EXPECT_NEAR(beep.hertz, kBeepHertz, 1);
  }
  EXPECT_EQ(bursts[1].first_frame - (bursts[0].first_frame + bursts[0].frames), 2400);
  EXPECT_EQ(samples.size(), 2u * (9600 + 2400));
}

TEST_F(AlsaCaptureTest, AnUnusableDeviceLeavesTheBellAndSaysNothing) {
  {
    std::ofstream config(capture.config_path());
    config << "pcm.!default { type no_such_plugin }\n";
  }
  ::testing::internal::CaptureStderr();
  auto player = SoundPlayer::Open({SoundPath::kAudio, SoundPath::kBell}, -1);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(player->path(), SoundPath::kBell);
  EXPECT_EQ(said, "");
  player->Beep(host);
  EXPECT_EQ(host.bells.size(), 1u);
}

}  // namespace
}  // namespace console::sound
