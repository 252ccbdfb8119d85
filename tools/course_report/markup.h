#pragma once

#include <string>
#include <string_view>

namespace course_report {

// Text made safe to show (see ShownText) and escaped for HTML and SVG, in content and in quoted
// attribute values alike.
std::string Escaped(std::string_view text);

}  // namespace course_report
