#include "console/terminal/parameterized_string.h"

#include <curses.h>
#include <gtest/gtest.h>
#include <term.h>

#include <random>
#include <string>
#include <vector>

namespace console::terminal {
namespace {

// What ncurses' own interpreter gives; it keeps its variables A-Z from call to call as the
// formatter's `statics` keep them, so both are asked in the same order.
std::string Reference(const std::string& format, int a, int b) {
  const char* made = tiparm(format.c_str(), a, b, 0, 0, 0, 0, 0, 0, 0);
  return made != nullptr ? made : "";
}

const int kArguments[] = {0, 1, 9, 10, 99, 100, 255, 256, 1000, -1, -7, -1000};

TEST(ParameterizedStringTest, GivesWhatTerminfoGivesForEachPartOfTheLanguage) {
  const char* const formats[] = {
      "plain text",
      "%%",
      "100%%%d",
      "%p1%c",
      "%p1%d;%p2%d",
      "%p1%o %p1%x %p1%X",
      // Flags, widths and precisions; '-' only after ':'.
      "%p1%5d|%p1%-5d|%p1%:-5d|%p1%05d|%p1%.3d|%p1%8.3d|%p1%#x|%p1%#o|%p1% d|%p1%:+d",
      "%p1%:-#8.4X",
      "%p1%3.2.1d",
      "%p1%20000d",
      "%p1%10c",
      // Each parameter, unset ones 0; constants and characters.
      "%p9%d%p3%d",
      "%{42}%d%{0}%d%{007}%d",
      "%'A'%d%'%'%c",
      "%{12x%d",
      "%'ab%d",
      // Arithmetic, bits, logic and comparisons.
      "%p1%p2%+%d %p1%p2%-%d %p1%p2%*%d %p1%p2%/%d %p1%p2%m%d",
      "%p1%p2%&%d %p1%p2%|%d %p1%p2%^%d %p1%~%d %p1%!%d",
      "%p1%p2%=%d %p1%p2%<%d %p1%p2%>%d %p1%p2%A%d %p1%p2%O%d",
      "%p1%{0}%/%d%p1%{0}%m%d",
      // Variables, dynamic and static.
      "%p1%Pa%p2%Pb%gb%ga%-%d%gz%d",
      "%p1%PA%gA%d%gB%d",
      "%gA%d",
      // Counting from one, and what was pushed before.
      "%i%p1%d;%p2%d",
      "%p1%i%d%p1%d",
      "%p3%i%d",
      // Conditions, nested, with and without else.
      "%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",
      "%?%p1%t[%?%p2%tboth%eone%;]%enone%;",
      "%?%p1%{5}%>%tbig%;.",
      "x%?%p1%t%e%;y",
      "%?%p1%t%?%p2%tB%;A%eE%;",
      "%?%p1%ta%e%p2%tb%ec%;",
      // Strings of the older kind: the parameters on the stack, the first on top.
      "%d;%d",
      "%+%d",
      "%i%d,%d",
      "\x1b[%i%dH",
      "%.%d",
      "%r%d%d",
      // Unknown conversions, and a string that ends inside one.
      "%z%d",
      "%y%p1%d",
      "%",
      "ab%",
      "%p",
      "%P",
      "%g",
      "%'",
      "%{",
      "%?%p1%t",
      "%:",
      "%5",
  };
  StaticVariables statics;
  for (const char* format : formats) {
    for (const int a : kArguments) {
      for (const int b : kArguments) {
        const int parameters[] = {a, b};
        ASSERT_EQ(FormatParameterized(format, parameters, statics), Reference(format, a, b))
            << format << " " << a << "," << b;
      }
    }
  }
}

// Strings put together at random from the parts of the language, to find what a table misses;
// each takes a parameter by %p (strings of the older kind are in the table above).
TEST(ParameterizedStringTest, GivesWhatTerminfoGivesForStringsMadeAtRandom) {
  const char* const parts[] = {
      "%p1",  "%p2",    "%p3",  "%d", "%c", "%x", "%o", "%X", "%3d",  "%:-3d", "%02x", "%.2d",
      "%+",   "%-",     "%*",   "%/", "%m", "%&", "%|", "%^", "%=",   "%<",    "%>",   "%A",
      "%O",   "%!",     "%~",   "%i", "%?", "%t", "%e", "%;", "%Pa",  "%ga",   "%Pb",  "%gb",
      "%{3}", "%{256}", "%'x'", "%%", "a",  ";",  "1",  "%",  "$<5>", "%#o",
  };
  std::mt19937 random(20240601);
  std::uniform_int_distribution<std::size_t> part(0, std::size(parts) - 1);
  std::uniform_int_distribution<int> length(1, 14);
  StaticVariables statics;
  for (int n = 0; n < 20000; ++n) {
    std::string format = "%p2%Pc";
    for (int k = length(random); k > 0; --k) format += parts[part(random)];
    for (const int a : {0, 1, 10, 255, -3}) {
      const int parameters[] = {a, 7};
      ASSERT_EQ(FormatParameterized(format, parameters, statics), Reference(format, a, 7))
          << format << " " << a;
    }
  }
}

}  // namespace
}  // namespace console::terminal
