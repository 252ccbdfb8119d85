#pragma once

#include <string>
#include <string_view>

namespace course_report {

// Text made safe to show (see ShownText) and escaped for HTML and SVG, in content and in quoted
// attribute values alike.
std::string Escaped(std::string_view text);

// A table cell holding markup already escaped; a number's cell is aligned right.
std::string Cell(const std::string& markup, bool number = false);
std::string Cell(int number);

}  // namespace course_report
