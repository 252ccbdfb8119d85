#pragma once

#include <span>
#include <string>
#include <string_view>

namespace console::terminal {

// The variables A to Z of parameterized strings, which keep their values from one string of a
// terminal's entry to the next (a to z last for one string only).
struct StaticVariables {
  int values[26] = {};
};

// A terminfo parameterized string (terminfo(5), "Parameterized Strings") worked out for up to
// nine integer `parameters` (the rest 0), byte for byte as the system's terminfo library gives
// it: text as it stands; %% %c %d %o %x %X with printf's flags, width and precision (%:- for a
// '-' flag); %p1-%p9; %P and %g with a-z and A-Z; %'c' and %{n}; %l and %s (of a number: 0 and
// nothing); arithmetic, bit and logic operators, comparisons; %i; %? %t %e %; conditions.
// A string starting with no parameter of its own is given them on the stack, the first on top.
// The result ends at its first NUL (a %c of 256), as a C string does. Padding ($<..>) is left
// as it is.
std::string FormatParameterized(std::string_view format, std::span<const int> parameters,
                                StaticVariables& statics);

}  // namespace console::terminal
