#pragma once

#include <string>

namespace console {

// The UTF-8 bytes of one code point.
std::string Utf8(char32_t c);

}  // namespace console
