#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace console::terminal {

// A notice's text broken into lines of at most `width` characters, at blanks: each line holds
// as many whole words as fit, and only a word longer than a whole line is cut. The blanks at a
// break go; the text is plain ASCII.
std::vector<std::string_view> NoticeLines(std::string_view text, std::size_t width);

}  // namespace console::terminal
