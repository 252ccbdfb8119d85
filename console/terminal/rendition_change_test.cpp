#include "console/terminal/rendition_change.h"

#include <gtest/gtest.h>

#include "console/terminal/testing/xterm_like_capabilities.h"

namespace console::terminal {
namespace {

constexpr int kNone = TerminalStyle::kNoColor;

TEST(RenditionChangeTest, ResetsOnlyWhenSomethingMustGoOff) {
  struct ChangeCase {
    const char* what;
    std::optional<TerminalStyle> now;
    TerminalStyle wanted;
    const char* expected;
  };
  const TerminalStyle cyan_on_black{87, 16};
  const ChangeCase cases[] = {
      {"the same", cyan_on_black, cyan_on_black, ""},
      {"unknown", std::nullopt, cyan_on_black, "\x1b(B\x1b[m\x1b[38;5;87m\x1b[48;5;16m"},
      {"another foreground", cyan_on_black, {130, 16}, "\x1b[38;5;130m"},
      {"both colours", cyan_on_black, {16, 87}, "\x1b[38;5;16m\x1b[48;5;87m"},
      {"blink on", cyan_on_black, {87, 16, false, false, true}, "\x1b[5m"},
      {"blink off", TerminalStyle{87, 16, false, false, true}, cyan_on_black,
       "\x1b(B\x1b[m\x1b[38;5;87m\x1b[48;5;16m"},
      {"bold off, reverse on",
       TerminalStyle{kNone, kNone, true},
       {kNone, kNone, false, true},
       "\x1b(B\x1b[m\x1b[7m"},
      {"to the terminal's own colours", cyan_on_black, {}, "\x1b(B\x1b[m\x1b[39;49m"},
      {"bold, without colours, from unknown",
       std::nullopt,
       {kNone, kNone, true},
       "\x1b(B\x1b[m\x1b[39;49m\x1b[1m"},
  };
  const TerminalCapabilities caps = XtermLikeCapabilities();
  for (const ChangeCase& c : cases) {
    EXPECT_EQ(RenditionChange(caps, c.now, c.wanted), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace console::terminal
