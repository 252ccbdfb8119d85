#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace course_report {

// Text made safe to show (see ShownText) and escaped for HTML and SVG, in content and in quoted
// attribute values alike.
std::string Escaped(std::string_view text);

// A table cell holding markup already escaped; a number's cell is aligned right.
std::string Cell(const std::string& markup, bool number = false);
std::string Cell(int number);
// The same cells written straight to the page, for the parts written for every student.
void WriteCell(std::ostream& out, std::string_view markup, bool number = false);
void WriteCell(std::ostream& out, int number);

}  // namespace course_report
