#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Small helpers for tests that look at the bytes a program writes to its terminal.
namespace byte_text {

// The bytes with Esc shown as "ESC" and backspace as "BS", for a readable expectation.
inline std::string Visible(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    if (c == '\x1b') {
      text += "ESC";
    } else if (c == '\b') {
      text += "BS";
    } else {
      text += c;
    }
  }
  return text;
}

// How often `part` stands in `text`, overlapping runs counted.
inline int Count(std::string_view text, std::string_view part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

}  // namespace byte_text
