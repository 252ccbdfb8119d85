#include "console/terminal/parameter_format.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "console/terminal/testing/terminfo_entries.h"

namespace console::terminal {
namespace {

TEST(ParameterFormatTest, WorksOutThePlainKind) {
  struct Case {
    const char* format;
    int p1, p2;
    std::string made;
  };
  const Case cases[] = {
      {"\x1b[%i%p1%d;%p2%dH", 1, 66, "\x1b[2;67H"},
      {"\x1b[%p1%dC", 8, 0, "\x1b[8C"},
      {"\x1bY%p1%' '%+%c%p2%' '%+%c", 2, 10, "\x1bY\"*"},
      {"%p1%{10}%-%d|%p2%{3}%+%d", 4, 5, "-6|8"},
      {"%p2%02d%p1%3d%%", 7, 3, "03  7%"},
      {"%p1%03d", -5, 0, "-05"},
      {"%p1%c", 0, 0, "\200"},       // a 0 goes as 0200
      {"%p1%cx", 256, 0, ""},        // a NUL all the same ends the string
      {"%p1%d%+%c", 0, 0, "0\200"},  // an empty stack gives 0
      {"\x1b[%i%p1%dH$<5>", 0, 0, "\x1b[1H$<5>"},
      {"%i%i%p1%d", 5, 0, "6"},         // counted from one once, however often asked
      {"%p1%'\xff'%+%d", 1, 0, "256"},  // a character constant is unsigned
      // Lengths told by the digits of what is printed, or worked out where they are not.
      {"%{3}%p1%+%d;%{2}%p2%-%d", 97, 5, "100;-3"},
      {"%p1%d%i%p1%d", 9, 0, "910"},  // counted from one only from there on
      {"%p1%p2%+%d", 50, 60, "110"},
      {"%{12}%3d%p1%{1}%-%05d", -99, 0, " 12-0100"},
      {"%p1%p1%i%d%d", 1, 0, "11"},  // what was pushed before stays as it was
  };
  for (const Case& c : cases) {
    const std::optional<ParameterFormat> format = ParameterFormat::Of(c.format);
    ASSERT_TRUE(format) << c.format;
    EXPECT_EQ(format->For(c.p1, c.p2), c.made) << c.format;
    EXPECT_EQ(format->LengthFor(c.p1, c.p2), c.made.size()) << c.format;
  }
  // Terminfo's stack holds 20 values; what is pushed past them is lost.
  std::string deep = "%p1";
  for (int n = 2; n <= 21; ++n) deep += "%{" + std::to_string(n) + "}";
  const std::optional<ParameterFormat> deep_format = ParameterFormat::Of(deep + "%d");
  ASSERT_TRUE(deep_format);
  EXPECT_EQ(deep_format->For(1, 0), "20");
  for (const char* other : {"%?%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m", "%p3%d", "%x", "%", "%{1", "%'a",
                            "%P1", "%s", "%p1%*%d",
                            // Of the termcap kind: the parameters are on the stack.
                            "%d%+%c", "\x1b[%i%dH"}) {
    EXPECT_FALSE(ParameterFormat::Of(other)) << other;
  }
}

// Every parameterized string of every entry in the system's terminfo database that is of the
// plain kind gives what terminfo gives, over arguments that moves and colours take.
TEST(ParameterFormatTest, GivesWhatTerminfoGivesForEveryEntryOfTheDatabase) {
  const std::set<std::string> names = TerminfoEntryNames();
  ASSERT_GT(names.size(), 4u) << "no terminfo database";
  const char* const capabilities[] = {"cup", "hpa", "vpa",   "cuf",   "cub",  "cuu",
                                      "cud", "ich", "setaf", "setab", "setf", "setb"};
  const int arguments[] = {0, 1, 2, 7, 8, 9, 10, 15, 16, 23, 24, 31, 32, 79, 95, 96, 127, 255};
  const char* const term = std::getenv("TERM");
  const std::string saved = term != nullptr ? term : "";
  int plain = 0;
  for (const std::string& name : names) {
    int status = 0;
    const bool loaded = setupterm(name.c_str(), STDOUT_FILENO, &status) == OK;
    // An entry that fails to load may still have been read in.
    if (!loaded) {
      if (TERMINAL* entry = set_curterm(nullptr)) del_curterm(entry);
      continue;
    }
    for (const char* capability : capabilities) {
      const char* value = tigetstr(capability);
      if (value == nullptr || value == reinterpret_cast<char*>(-1)) continue;
      const std::optional<ParameterFormat> format = ParameterFormat::Of(value);
      if (!format) continue;
      ++plain;
      for (const int a : arguments) {
        for (const int b : arguments) {
          const std::string made = tiparm(value, a, b);
          ASSERT_EQ(format->For(a, b), made) << name << " " << capability << " " << a << "," << b;
          ASSERT_EQ(format->LengthFor(a, b), made.size())
              << name << " " << capability << " " << a << "," << b;
        }
      }
    }
    del_curterm(set_curterm(nullptr));
  }
  // The moves of the common terminals are of the plain kind, the colours of xterm's not.
  EXPECT_GT(plain, 1000);
  int status = 0;
  ASSERT_EQ(setupterm("xterm-256color", STDOUT_FILENO, &status), OK);
  for (const char* capability : {"cup", "hpa", "vpa", "cuf", "cub", "cuu", "cud"}) {
    EXPECT_TRUE(ParameterFormat::Of(tigetstr(capability))) << capability;
  }
  EXPECT_FALSE(ParameterFormat::Of(tigetstr("setaf")));
  del_curterm(set_curterm(nullptr));
}

}  // namespace
}  // namespace console::terminal
