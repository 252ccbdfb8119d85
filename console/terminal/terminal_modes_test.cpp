#include "console/terminal/terminal_modes.h"

#include <gtest/gtest.h>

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
  t.c_cc[VTIME] = 5;
  return t;
}

TEST(TerminalModesTest, KeysComeOneByOneUnechoedWithSignalKeys) {
  const termios found = CookedSettings();
  const termios mode = CourseMode(found);
  EXPECT_EQ(mode.c_lflag & (ICANON | ECHO | ECHOE | ECHOK | IEXTEN), 0u);
  EXPECT_NE(mode.c_lflag & ISIG, 0u) << "Ctrl-C, Ctrl-\\ and Ctrl-Z keep their meaning";
  EXPECT_EQ(mode.c_iflag & (ICRNL | IXON | IXOFF), 0u);
  EXPECT_NE(mode.c_iflag & BRKINT, 0u);
  EXPECT_EQ(mode.c_cc[VMIN], 1);
  EXPECT_EQ(mode.c_cc[VTIME], 0);
  EXPECT_EQ(mode.c_cc[VINTR], 3);
  EXPECT_EQ(mode.c_oflag, found.c_oflag) << "output as found: nothing sent relies on it";
  EXPECT_EQ(mode.c_cflag, found.c_cflag);
}

}  // namespace
}  // namespace console::terminal
