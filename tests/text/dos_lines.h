#pragma once

#include <string>
#include <vector>

namespace dos_text {

// Lines as a course's text files hold them: each ending in CR LF.
std::string Lines(const std::vector<std::string>& lines);
// `count` times the same line.
std::string Lines(int count, const std::string& line);

}  // namespace dos_text
