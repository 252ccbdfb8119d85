/*
 * Checks the rule first on strings given directly, then on entries from the system's terminfo
 * database. UnderstoodByTerminal takes no argument and reads whichever entry is loaded, so an
 * EntryNamed has to be alive around the call.
 */
#include "console/terminal/terminal_queries.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "console/terminal/terminal_device.h"
#include "console/terminal/terminfo_entry.h"

namespace console::terminal::terminal_queries {
namespace {

TEST(TerminalQueriesTest, TheRuleTakesTheIdentityRequestOrTheCursorAddress) {
  EXPECT_TRUE(Understood("\x1b[%i%p1%d;%p2%dH", ""));
  EXPECT_TRUE(Understood("", "\x1b[c"));
  // ESC Y shares only its first byte with CSI, and ESC Z is not the device-attributes query, so
  // neither half of the rule holds.
  EXPECT_FALSE(Understood("\x1bY%p1%' '%+%c%p2%' '%+%c", "\x1bZ")) << "a VT52's own request";
  EXPECT_FALSE(Understood("\x1b=%p1%' '%+%c%p2%' '%+%c", ""));
  EXPECT_FALSE(Understood("", ""));
}

// The entry of that name from the system's terminfo database, loaded while this lives.
class EntryNamed {
 public:
  explicit EntryNamed(const std::string& name) : null_(::open("/dev/null", O_RDWR)) {
    const char* before = std::getenv("TERM");
    if (before != nullptr) term_before_ = before;
    ::setenv("TERM", name.c_str(), 1);
    // Loaded only after TERM is set, since the name reaches the entry through TERM alone; the
    // optional makes that delay possible.
    entry_.emplace(null_);
  }
  ~EntryNamed() {
    // The entry goes first, while its descriptor is still open.
    entry_.reset();
    if (term_before_) {
      ::setenv("TERM", term_before_->c_str(), 1);
    } else {
      ::unsetenv("TERM");
    }
    ::close(null_);
  }

 private:
  int null_;
  // Empty when TERM was not set, in which case the destructor unsets it again.
  std::optional<std::string> term_before_;
  std::optional<TerminfoEntry> entry_;
};

TEST(TerminalQueriesTest, WhichTerminalsOfTheDatabaseAreAsked) {
  struct Case {
    const char* term;
    bool asked;
  };
  const Case cases[] = {
      {"xterm-256color", true}, {"linux", true},   {"vt100", true},
      {"screen", true},         {"vt52", false},   {"adm3a", false},
      {"wy50", false},          {"hp2621", false}, {"tty33", false},  // hardcopy
      {"dumb", false},
  };
  for (const Case& c : cases) {
    try {
      EntryNamed entry(c.term);
      EXPECT_EQ(UnderstoodByTerminal(), c.asked) << c.term;
    } catch (const TerminalTypeUnusable&) {
      // A printing terminal goes no further than its entry: nothing is sent to it.
      EXPECT_FALSE(c.asked) << c.term;
      // Only tty33 may end here; dumb has to load and get its false from the rule.
      EXPECT_EQ(std::string(c.term), "tty33");
    }
  }
}

}  // namespace
}  // namespace console::terminal::terminal_queries
