#include "console/terminal/notice_lines.h"

#include <algorithm>

namespace console::terminal {

std::vector<std::string_view> NoticeLines(std::string_view text, std::size_t width) {
  std::vector<std::string_view> lines;
  width = std::max<std::size_t>(width, 1);
  std::size_t at = 0;
  for (;;) {
    while (at < text.size() && text[at] == ' ') ++at;
    if (at >= text.size()) break;
    const std::string_view rest = text.substr(at);
    if (rest.size() <= width) {
      lines.push_back(rest.substr(0, rest.find_last_not_of(' ') + 1));
      break;
    }
    // The last blank that leaves a line of at most `width`, else the word is cut at the width.
    const std::size_t blank = rest.substr(0, width + 1).rfind(' ');
    std::size_t length = blank == std::string_view::npos || blank == 0 ? width : blank;
    std::string_view line = rest.substr(0, length);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    lines.push_back(line);
    at += length;
  }
  return lines;
}

}  // namespace console::terminal
