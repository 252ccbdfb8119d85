#pragma once

#include <cstddef>
#include <string_view>

namespace fuzz_support {

// Whether the text holds what could act on a terminal rather than show: a C0 control other than
// the line end (and the carriage return of a CSV row, with `carriage_return_too`), DEL, a C1
// control (U+0080 to U+009F), or any byte outside a valid UTF-8 sequence (a lone 0x9B is CSI to
// a terminal in 8-bit mode).
inline bool HoldsControlBytes(std::string_view text, bool carriage_return_too = false) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      const bool line_end = lead == '\n' || (carriage_return_too && lead == '\r');
      if ((lead < 0x20 && !line_end) || lead == 0x7f) return true;
      ++i;
      continue;
    }
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
    if (length == 0 || lead > 0xf4 || i + length > text.size()) return true;
    char32_t code = lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return true;
      code = (code << 6) | (next & 0x3f);
    }
    if (code < 0xa0) return true;
    i += length;
  }
  return false;
}

}  // namespace fuzz_support
