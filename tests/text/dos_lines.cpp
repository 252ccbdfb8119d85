#include "tests/text/dos_lines.h"

namespace dos_text {

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::string Lines(int count, const std::string& line) {
  return Lines(std::vector<std::string>(static_cast<std::size_t>(count), line));
}

}  // namespace dos_text
