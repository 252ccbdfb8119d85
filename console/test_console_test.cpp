/*
 * Drives a Console over the scripted back end and checks the order of keys, the simulated clock,
 * the sound log and the time of day. No test waits in real time: polls and tones move the clock.
 */
#include "console/testing/test_console.h"

#include <gtest/gtest.h>

#include "console/console.h"

namespace console {
namespace {

// Polls until a key is due, each empty poll moving the test clock on. With the script used up,
// PollKey throws ProgramWaiting, which ends the loop.
KeyCode WaitForKey(Console& c) {
  KeyCode k;
  while ((k = c.PollKey()).empty()) {
  }
  return k;
}

TEST(TestConsoleTest, KeysTypedAheadArriveOldestFirstThenTheProgramWaits) {
  TestConsole keys;
  Console c(keys);
  keys.Type("ab");
  EXPECT_EQ(c.PollKey(), "a");
  EXPECT_EQ(c.PollKey(), "b");
  EXPECT_THROW(c.PollKey(), ProgramWaiting);
}

TEST(TestConsoleTest, TimedKeyArrivesWhenTheClockReachesIt) {
  TestConsole keys;
  Console c(keys);
  keys.PressAt(12.5, key::kUp);
  const double start = c.Clock();
  EXPECT_EQ(WaitForKey(c), key::kUp);
  EXPECT_DOUBLE_EQ(c.Clock() - start, 12.5);
}

TEST(TestConsoleTest, SoundsAreLoggedAndTakeTheirTime) {
  TestConsole keys;
  Console c(keys);
  c.Tone(50, 6);
  c.Beep();
  ASSERT_EQ(keys.sounds().size(), 2u);
  EXPECT_EQ(keys.sounds()[0], (Sound{50, 6}));
  EXPECT_TRUE(keys.sounds()[1].beep());
  // Six ticks at 18.2 a second are about 0.33 seconds; the beep adds none.
  EXPECT_NEAR(c.Clock(), 6 / 18.2, 1e-9);
}

TEST(TestConsoleTest, TimeOfDayIsEightCharactersAndWrapsAtMidnight) {
  TestConsole keys;
  Console c(keys);
  keys.set_time_of_day(23, 59, 59);
  EXPECT_EQ(c.TimeOfDayText(), "23:59:59");
  const double before = c.Clock();
  keys.RunUntil(2);
  // The scripted time holds no key, so polls come back empty until the clock reaches 2, then
  // throw.
  EXPECT_THROW(while (true) c.PollKey(), ProgramWaiting);
  EXPECT_EQ(c.TimeOfDayText(), "00:00:01");
  EXPECT_GT(c.Clock(), before);  // elapsed time never runs backwards at midnight
}

}  // namespace
}  // namespace console
