#include "program/visible_text.h"

#include <cstdio>

namespace program {
namespace {

void AppendEscaped(std::string& shown, unsigned char byte) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
  shown += escaped;
}

// The length of the valid UTF-8 sequence of a printable character at `at`, or 0.
std::size_t PrintableLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char first = byte(0);
  if (first < 0x80) return first >= 0x20 && first != 0x7f ? 1 : 0;
  std::size_t length;
  char32_t code;
  if (first >= 0xc2 && first <= 0xdf) {
    length = 2;
    code = first & 0x1f;
  } else if (first >= 0xe0 && first <= 0xef) {
    length = 3;
    code = first & 0x0f;
  } else if (first >= 0xf0 && first <= 0xf4) {
    length = 4;
    code = first & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3f);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  const bool c1 = code >= 0x80 && code <= 0x9f;
  if (overlong || surrogate || c1 || code > 0x10ffff) return 0;
  return length;
}

}  // namespace

std::string WithVisibleControls(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (const std::size_t length = PrintableLength(text, at); length > 0) {
      shown.append(text.substr(at, length));
      at += length;
    } else {
      AppendEscaped(shown, static_cast<unsigned char>(text[at]));
      ++at;
    }
  }
  return shown;
}

}  // namespace program
