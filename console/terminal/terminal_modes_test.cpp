/*
 * Checks the two functions on hand-built termios values, so no terminal is needed. CookedSettings
 * supplies line-mode settings; the tests pass them through CourseMode or SignalKeys and compare
 * flags, control characters and signal numbers.
 */
#include "console/terminal/terminal_modes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>

namespace console::terminal {
namespace {

termios CookedSettings() {
  termios t{};
  t.c_iflag = ICRNL | IXON | IXOFF | BRKINT | IUTF8;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS8 | CREAD;
  t.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
  t.c_cc[VINTR] = 3;
  t.c_cc[VMIN] = 0;
  // Not zero, so the later check on VTIME shows that CourseMode clears it.
  t.c_cc[VTIME] = 5;
  return t;
}

TEST(TerminalModesTest, KeysComeOneByOneUnechoedWithSignalKeys) {
  const termios found = CookedSettings();
  const termios mode = CourseMode(found);
  EXPECT_EQ(mode.c_lflag & (ICANON | ECHO | ECHOE | ECHOK | IEXTEN), 0u);
  EXPECT_NE(mode.c_lflag & ISIG, 0u) << "Ctrl-C, Ctrl-\\ and Ctrl-Z keep their meaning";
  EXPECT_EQ(mode.c_iflag & (ICRNL | IXON | IXOFF), 0u);
  // BRKINT and VINTR stand for what must come through untouched: only the listed flags and the two
  // read limits change.
  EXPECT_NE(mode.c_iflag & BRKINT, 0u);
  EXPECT_EQ(mode.c_cc[VMIN], 0) << "a read never waits";
  EXPECT_EQ(mode.c_cc[VTIME], 0);
  EXPECT_EQ(mode.c_cc[VINTR], 3);
  EXPECT_EQ(mode.c_oflag, found.c_oflag) << "output as found: nothing sent relies on it";
  EXPECT_EQ(mode.c_cflag, found.c_cflag);
}

// Flattens the list to text, so order counts too: code 3 with SIGINT, which is 2, gives "3:2 ".
std::string Describe(const std::vector<KeyDecoder::SignalKey>& keys) {
  std::string text;
  for (const KeyDecoder::SignalKey& k : keys) {
    text += std::to_string(k.code) + ":" + std::to_string(k.signal_number) + " ";
  }
  return text;
}

TEST(TerminalModesTest, SignalKeysAreTheSettingsOwnWhereIsigIsOn) {
  termios found = CookedSettings();
  found.c_cc[VQUIT] = 0x1c;
  found.c_cc[VSUSP] = 0x1a;
  EXPECT_EQ(Describe(SignalKeys(found)), Describe({{3, SIGINT}, {0x1c, SIGQUIT}, {0x1a, SIGTSTP}}));
  found.c_cc[VINTR] = 7;
  found.c_cc[VSUSP] = _POSIX_VDISABLE;
  EXPECT_EQ(Describe(SignalKeys(found)), Describe({{7, SIGINT}, {0x1c, SIGQUIT}}))
      << "a character of the student's own, one disabled";
  // The codes 7 and 0x1c are still set, so the empty list comes from ISIG alone.
  found.c_lflag &= ~ISIG;
  EXPECT_TRUE(SignalKeys(found).empty());
}

}  // namespace
}  // namespace console::terminal
