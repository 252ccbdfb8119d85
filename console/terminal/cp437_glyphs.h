#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace console::terminal {

// How a code page 437 byte looks, as a Unicode character. Every byte has a visible glyph: the
// control range shows the PC's symbols (0x01 a face, 0x1B an arrow), never a control code.
char32_t Cp437ToUnicode(std::uint8_t byte);

// A printable ASCII character that stands in for the glyph on a terminal without UTF-8.
char Cp437ToAscii(std::uint8_t byte);

// What is sent to show each byte: its glyph in UTF-8 where the terminal's locale has it and
// `fits_one_cell` says it takes one cell, else its ASCII stand-in.
using GlyphTable = std::array<std::string, 256>;
GlyphTable MakeGlyphTable(bool utf8, const std::function<bool(char32_t)>& fits_one_cell);

}  // namespace console::terminal
