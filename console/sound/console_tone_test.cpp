/*
 * Checks the two number conversions directly, then the tone output and the player on top of a
 * device that writes its requests to a log. The log belongs to the test and the device holds a
 * reference to it, because the device itself is moved into the output. The last test alone asks
 * for a real device, on descriptors that must be turned down.
 */
#include "console/sound/console_tone.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "console/sound/console_output.h"
#include "console/sound/sound_player.h"
#include "console/sound/testing/recording_sound_host.h"

namespace console::sound {
namespace {

// 1193182 / 440 is 2711.8, so 440 Hz gets 2712; 10 Hz would need 119318, which is cut to 65535.
TEST(ConsoleToneTest, DivisorIsTheTimerRateOverThePitch) {
  const struct {
    double hertz;
    unsigned divisor;
  } cases[] = {
      {50, 23864},
      {100, 11932},
      {200, 5966},
      {800, 1491},
      {440, 2712},
      {1193182, 1},
      // Beyond what the 16-bit divisor holds: the nearest the generator can do.
      {10, 65535},
      {5e6, 1},
      // No pitch: the generator falls silent.
      {0, 0},
      {-50, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hertz);
    EXPECT_EQ(ToneDivisor(c.hertz), c.divisor);
  }
}

TEST(ConsoleToneTest, TimedToneCarriesMillisecondsAboveTheDivisor) {
  const struct {
    double hertz;
    double seconds;
    unsigned long milliseconds;
  } cases[] = {
      {50, 6 / 18.2, 330},    // 329.7 ms, rounded up
      {100, 0.2 / 18.2, 11},  // 10.99 ms
      {50, 0.1 / 18.2, 6},    // 5.49 ms
      {800, 0.2, 200},        // exactly 200 ms stays 200
      {800, 0, 1},            // never 0, which would mean silence
      {800, 100, 65535},      // the longest the request holds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hertz << " Hz for " << c.seconds << " s");
    const unsigned long argument = TimedToneArgument(c.hertz, c.seconds);
    EXPECT_EQ(argument >> 16, c.milliseconds);
    // The divisor's value has its own test above; what counts here is that it fills the lower 16
    // bits untouched by the length.
    EXPECT_EQ(argument & 0xffff, ToneDivisor(c.hertz));
  }
}

// One call on the device. The defaulted comparison lets a whole log be compared at once, order
// included.
struct Request {
  bool silence;
  unsigned long argument;
  friend bool operator==(const Request&, const Request&) = default;
};

class RecordingToneDevice final : public ConsoleToneDevice {
 public:
  explicit RecordingToneDevice(std::vector<Request>& log, bool refuse = false)
      : log_(log), refuse_(refuse) {}
  bool TimedTone(unsigned long argument) override {
    // Logged before the answer is given, so a refused request leaves its trace too.
    log_.push_back({false, argument});
    return !refuse_;
  }
  bool Silence() override {
    log_.push_back({true, 0});
    return !refuse_;
  }

 private:
  std::vector<Request>& log_;
  bool refuse_;
};

TEST(ConsoleToneTest, OutputSendsEachToneWithItsLengthAndRestsNeedNothing) {
  std::vector<Request> log;
  ConsoleOutput output(std::make_unique<RecordingToneDevice>(log));
  ASSERT_TRUE(output.Queue(200, 0.011, 10.0));
  EXPECT_DOUBLE_EQ(output.HeardUntil(10.0), 10.011);
  ASSERT_TRUE(output.Queue(800, 0.2, 10.011));
  ASSERT_TRUE(output.Queue(0, 0.05, 10.011));
  // 10.011 + 0.2 + 0.05: the rest moves the end on, although it adds no request to the log.
  EXPECT_DOUBLE_EQ(output.HeardUntil(10.011), 10.261);
  output.Silence();
  const std::vector<Request> expected = {
      {false, (11UL << 16) | 5966}, {false, (200UL << 16) | 1491}, {true, 0}};
  EXPECT_EQ(log, expected);
  EXPECT_EQ(output.Lead(), 0) << "the kernel ends each tone; the next replaces it at once";
}

TEST(ConsoleToneTest, RefusedToneIsReportedAsAFailure) {
  std::vector<Request> log;
  ConsoleOutput output(std::make_unique<RecordingToneDevice>(log, true));
  EXPECT_FALSE(output.Queue(200, 0.011, 0));
  EXPECT_TRUE(output.Queue(0, 0.011, 0)) << "a rest asks nothing of the device";
}

TEST(ConsoleToneTest, PlayerWaitsEachSoundOnTheGeneratorAndTurnsToTheBellWhenRefused) {
  std::vector<Request> log;
  test_support::RecordingSoundHost host;
  // The device reads this by reference, so the test can make it refuse after the player has taken
  // it over.
  bool refuse = false;
  class SwitchableDevice final : public ConsoleToneDevice {
   public:
    SwitchableDevice(std::vector<Request>& log, const bool& refuse) : log_(log), refuse_(refuse) {}
    bool TimedTone(unsigned long argument) override {
      log_.push_back({false, argument});
      return !refuse_;
    }
    // Left out of the log, since the player also silences the device when it lets it go and the
    // test compares tones alone.
    bool Silence() override { return true; }

   private:
    std::vector<Request>& log_;
    const bool& refuse_;
  };
  SoundPlayer player(SoundPath::kConsole, std::make_unique<ConsoleOutput>(
                                              std::make_unique<SwitchableDevice>(log, refuse)));
  player.Beep(host);
  // The clock starts at 100. This output has no lead to take off, so the beep holds the program
  // for its full 0.2 + 0.05 s.
  EXPECT_NEAR(host.now - 100, kBeepSeconds + kBeepRestSeconds, 1e-9);
  player.Tone(50, 6 / 18.2, host);
  EXPECT_NEAR(host.now - 100, kBeepSeconds + kBeepRestSeconds + 6 / 18.2, 1e-9);
  EXPECT_TRUE(host.bells.empty());
  const std::vector<Request> sent = {{false, (200UL << 16) | 1491}, {false, (330UL << 16) | 23864}};
  EXPECT_EQ(log, sent);

  refuse = true;  // the console was taken away
  player.Tone(100, 0.2 / 18.2, host);
  EXPECT_EQ(player.path(), SoundPath::kBell);
  // The refused tone itself rings: Queue fails, the player drops the output, and 100 Hz does not
  // carry on the 50 Hz before it.
  EXPECT_EQ(host.bells.size(), 1u);
}

TEST(ConsoleToneTest, NoGeneratorOnWhatIsNotAVirtualConsole) {
  // -1 is turned down before any ioctl. The pipe's end is a valid descriptor, but the keyboard
  // question fails on it.
  EXPECT_EQ(OpenConsoleToneDevice(-1), nullptr);
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  EXPECT_EQ(OpenConsoleToneDevice(pipe_ends[1]), nullptr);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}

}  // namespace
}  // namespace console::sound
