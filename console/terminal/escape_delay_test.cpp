#include "console/terminal/escape_delay.h"

#include <gtest/gtest.h>

namespace console::terminal {
namespace {

TEST(EscapeDelayTest, LocalRemoteAndEscdelay) {
  struct DelayCase {
    const char* escdelay;
    const char* ssh_connection;
    double expected;
  };
  const DelayCase cases[] = {
      {nullptr, nullptr, 0.010},
      {nullptr, "", 0.010},
      {nullptr, "10.0.0.1 5022 10.0.0.2 22", 0.100},
      {"25", nullptr, 0.025},
      {"25", "10.0.0.1 5022 10.0.0.2 22", 0.025},
      {"0", nullptr, 0.0},
      {"", "10.0.0.1 5022 10.0.0.2 22", 0.100},
      {"fast", nullptr, 0.010},
      {"-5", nullptr, 0.010},
      {"30ms", nullptr, 0.010},
      {"999999", nullptr, 0.010},
  };
  for (const DelayCase& c : cases) {
    EXPECT_DOUBLE_EQ(EscapeDelaySeconds(c.escdelay, c.ssh_connection), c.expected)
        << "ESCDELAY " << (c.escdelay ? c.escdelay : "(unset)") << ", SSH_CONNECTION "
        << (c.ssh_connection ? c.ssh_connection : "(unset)");
  }
}

}  // namespace
}  // namespace console::terminal
