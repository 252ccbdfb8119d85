#include "console/terminal/handed_over_state.h"

#include <gtest/gtest.h>

#include <cstring>

namespace console::terminal {
namespace {

termios SampleSettings() {
  termios t{};
  t.c_iflag = ICRNL | IXON;
  t.c_oflag = OPOST | ONLCR;
  t.c_lflag = ICANON | ECHO | ISIG;
  t.c_cc[VINTR] = 3;
  t.c_cc[VMIN] = 1;
  return t;
}

TEST(HandedOverStateTest, SettingsComeBackForTheSameTerminal) {
  const termios original = SampleSettings();
  const std::string text = EncodeTerminalSettings(0x8803, original);
  const std::optional<termios> decoded = DecodeTerminalSettings(text, 0x8803);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(std::memcmp(&*decoded, &original, sizeof original), 0);
}

TEST(HandedOverStateTest, MalformedOrForeignSettingsAreRefused) {
  const std::string good = EncodeTerminalSettings(0x8803, SampleSettings());
  std::string bad_digit = good;
  bad_digit.back() = 'g';
  std::string upper_case = good;
  upper_case[upper_case.size() - 1] = 'A';
  const std::string cases[] = {
      "",
      "t1:",
      good.substr(0, good.size() - 2),  // one byte short
      good + "00",                      // one byte too many
      bad_digit,
      upper_case,
      "t2" + good.substr(2),              // another format
      good.substr(0, good.find(':', 3)),  // no settings part
  };
  for (const std::string& text : cases) {
    EXPECT_FALSE(DecodeTerminalSettings(text, 0x8803)) << text;
  }
  EXPECT_FALSE(DecodeTerminalSettings(good, 0x8804)) << "another terminal";
}

TEST(HandedOverStateTest, KeysComeBackInOrder) {
  const std::vector<KeyCode> keys = {key::Char('a'), key::kUp,     key::kEnterKey,
                                     key::kUnknown,  key::kEscKey, key::Char('Z')};
  EXPECT_EQ(DecodeKeys(EncodeKeys(keys)), keys);
  EXPECT_EQ(EncodeKeys({}), "");
  EXPECT_TRUE(DecodeKeys("").empty());
}

TEST(HandedOverStateTest, MalformedKeysStopAtTheFault) {
  const std::vector<KeyCode> a_then_up = {key::Char('a'), key::kUp};
  const char* const cases[] = {
      "610048",
      "6100480",     // an odd digit left over
      "610048zz62",  // not hex
      "61004800",    // half a special key
      "610048004",   // half a special key and a digit
  };
  for (const char* text : cases) EXPECT_EQ(DecodeKeys(text), a_then_up) << text;
}

TEST(HandedOverStateTest, ASignalMaskComesBackAsItWas) {
  sigset_t mask;
  sigemptyset(&mask);
  EXPECT_EQ(EncodeSignalMask(mask), "");
  std::optional<sigset_t> back = DecodeSignalMask("");
  ASSERT_TRUE(back);
  EXPECT_EQ(sigismember(&*back, SIGINT), 0);
  for (const int s : {SIGINT, SIGTERM, SIGRTMAX}) sigaddset(&mask, s);
  const std::string text = EncodeSignalMask(mask);
  EXPECT_EQ(text, "2,15," + std::to_string(SIGRTMAX));
  back = DecodeSignalMask(text);
  ASSERT_TRUE(back);
  for (int s = 1; s < NSIG; ++s) EXPECT_EQ(sigismember(&*back, s), sigismember(&mask, s)) << s;
  for (const char* bad : {"2,", ",2", "2;15", "0", "99999", "x", "2,,3", "-1"}) {
    EXPECT_FALSE(DecodeSignalMask(bad)) << bad;
  }
}

}  // namespace
}  // namespace console::terminal
