#include "console/sound/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace console::sound {
namespace {

constexpr int kRate = 48000;
constexpr std::int16_t kHigh = 1000;

// The lengths of the runs of equal samples, in order.
std::vector<long> Runs(const std::vector<std::int16_t>& samples) {
  std::vector<long> runs;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (i == 0 || samples[i] != samples[i - 1]) runs.push_back(0);
    ++runs.back();
  }
  return runs;
}

TEST(SquareWaveTest, ExactLengthAndHalfCycles) {
  const struct {
    double hertz;
    double seconds;
    long frames;
    long half_cycle;
  } cases[] = {
      {200, 0.2 / 18.2, 527, 120}, {100, 0.2 / 18.2, 527, 240}, {50, 6 / 18.2, 15824, 480},
      {800, 0.2, 9600, 30},        {440, 0.5, 24000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hertz << " Hz for " << c.seconds << " s");
    SquareWave wave(kRate, kHigh);
    std::vector<std::int16_t> out;
    wave.Append(c.hertz, c.seconds, out);
    ASSERT_EQ(static_cast<long>(out.size()), c.frames);
    EXPECT_EQ(out.front(), kHigh) << "a wave begins with its high half";
    for (const std::int16_t s : out) ASSERT_TRUE(s == kHigh || s == -kHigh);
    const std::vector<long> runs = Runs(out);
    long cycles_frames = 0;
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
      if (c.half_cycle != 0) {
        EXPECT_EQ(runs[i], c.half_cycle) << "run " << i;
      } else {
        // 440 Hz is no whole number of frames: each half cycle is one of the two nearest.
        EXPECT_NEAR(runs[i], kRate / (2 * c.hertz), 1.0) << "run " << i;
      }
      cycles_frames += runs[i];
    }
    if (runs.size() > 2) {
      EXPECT_NEAR(static_cast<double>(runs.size() - 1) / 2 / cycles_frames * kRate, c.hertz,
                  c.hertz * 0.002);
    }
  }
}

TEST(SquareWaveTest, ShortTonesInARowAreOneUnbrokenWave) {
  SquareWave pieces(kRate, kHigh);
  std::vector<std::int16_t> buzz;
  for (int i = 0; i < 100; ++i) pieces.Append(50, 0.1 / 18.2, buzz);
  SquareWave whole(kRate, kHigh);
  std::vector<std::int16_t> one;
  whole.Append(50, 10 / 18.2, one);
  EXPECT_EQ(buzz.size(), 26374u);
  EXPECT_EQ(buzz, one);
}

TEST(SquareWaveTest, AChangeOfPitchGoesOnFromWhereTheWaveStood) {
  SquareWave wave(kRate, kHigh);
  std::vector<std::int16_t> out;
  wave.Append(100, 0.0025, out);  // 120 frames: half of a high half
  wave.Append(200, 0.005, out);   // 240 frames
  // At 100 Hz a quarter cycle has passed; 200 Hz goes on from there, so the high half ends after
  // its remaining quarter cycle of 200 Hz (60 frames), not after a fresh half cycle (120).
  EXPECT_EQ(Runs(out), (std::vector<long>{120 + 60, 120, 60}));
}

TEST(SquareWaveTest, RestIsSilenceAndTheNextWaveBeginsAfresh) {
  SquareWave wave(kRate, kHigh);
  std::vector<std::int16_t> out;
  wave.Append(100, 0.0075, out);  // ends in the low half
  wave.Append(0, 0.001, out);
  wave.Append(100, 0.001, out);
  ASSERT_EQ(out.size(), 360u + 48 + 48);
  EXPECT_EQ(out[359], -kHigh);
  for (std::size_t i = 360; i < 408; ++i) ASSERT_EQ(out[i], 0) << i;
  EXPECT_EQ(out[408], kHigh);
}

TEST(SquareWaveTest, RestartBeginsTheRunningTotalAgain) {
  SquareWave wave(kRate, kHigh);
  std::vector<std::int16_t> out;
  wave.Append(50, 0.00001, out);  // half a frame: rounds to nothing yet
  wave.Restart();
  wave.Append(50, 0.00001, out);
  EXPECT_TRUE(out.empty());
  wave.Append(50, 0.00001, out);  // now a whole frame has run up
  EXPECT_EQ(out.size(), 1u);
}

}  // namespace
}  // namespace console::sound
