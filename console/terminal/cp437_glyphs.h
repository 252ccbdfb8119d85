#pragma once

#include <cstdint>

namespace console::terminal {

// How a code page 437 byte looks, as a Unicode character. Every byte has a visible glyph: the
// control range shows the PC's symbols (0x01 a face, 0x1B an arrow), never a control code.
char32_t Cp437ToUnicode(std::uint8_t byte);

// A printable ASCII character that stands in for the glyph on a terminal without UTF-8.
char Cp437ToAscii(std::uint8_t byte);

}  // namespace console::terminal
