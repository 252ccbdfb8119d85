#include "program/visible_text.h"

#include <cstdio>

namespace program {
namespace {

// The length of the valid UTF-8 sequence of a printable character at `at`, or 0.
std::size_t PrintableSequence(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead >= 0x20 && lead < 0x7f) return 1;
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3f);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool overlong = code < smallest[length];
  const bool surrogate = code >= 0xd800 && code <= 0xdfff;
  // C1 controls (U+0080 to U+009F) act on some terminals as escape sequences do.
  const bool control = code < 0xa0;
  // Marks of the direction of text (U+061C, U+200E and U+200F, U+202A to U+202E, U+2066 to
  // U+2069) make a terminal that lays out both directions show what follows them reordered,
  // so that a name or a file's text could pass for another.
  const bool direction = code == 0x61c || code == 0x200e || code == 0x200f ||
                         (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
  if (overlong || surrogate || control || direction || code > 0x10ffff) return 0;
  return length;
}

// Printable UTF-8 kept, every other byte replaced by what `replace` makes of it.
template <typename Replace>
std::string Shown(std::string_view text, Replace replace) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = PrintableSequence(text, at);
    if (length == 0) {
      replace(shown, static_cast<unsigned char>(text[at]));
      ++at;
    } else {
      shown.append(text.substr(at, length));
      at += length;
    }
  }
  return shown;
}

}  // namespace

std::string VisibleText(std::string_view text) {
  return Shown(text, [](std::string& shown, unsigned char) { shown += '?'; });
}

std::string WithVisibleControls(std::string_view text) {
  return Shown(text, [](std::string& shown, unsigned char byte) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
    shown += escaped;
  });
}

int VisibleWidth(std::string_view visible) {
  int width = 0;
  for (const char c : visible) width += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return width;
}

}  // namespace program
