#include "console/number_text.h"

#include <cstdlib>

namespace console {

std::string NumberText(long value) {
  // to_string writes the minus sign itself; only other numbers need the leading blank.
  return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

double TextToNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool seen_point = false;
  bool seen_digit = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      seen_digit = true;
    } else if (c == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
    number += c;
  }
  if (!seen_digit) return 0.0;
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace console
