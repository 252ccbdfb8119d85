#pragma once

#include <string>
#include <string_view>

namespace console {

// The text of a whole number as the screens show it: a leading blank for zero and positive
// values, a minus sign for negative ones, then the digits.
std::string NumberText(long value);

// The decimal number at the start of a text: leading blanks skipped, then a sign, digits and a
// decimal point up to the first character that cannot continue the number; 0 when there is none.
double TextToNumber(std::string_view text);

}  // namespace console
