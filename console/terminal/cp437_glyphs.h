#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace console::terminal {

// How a code page 437 byte looks, as a Unicode character. Every byte has a visible glyph: the
// control range shows the PC's symbols (0x01 a face, 0x1B an arrow), never a control code.
char32_t Cp437ToUnicode(std::uint8_t byte);

// A printable ASCII character that stands in for the glyph on a terminal without UTF-8.
char Cp437ToAscii(std::uint8_t byte);

// The bytes sent to show one glyph: a character in UTF-8 (at most four bytes) or an ASCII
// stand-in. Kept in place, so that the table of all 256 takes little more than a kilobyte and
// drawing a few cells touches little memory.
class Glyph {
 public:
  Glyph() = default;
  explicit Glyph(std::string_view bytes);
  operator std::string_view() const { return {bytes_.data(), size_}; }
  std::size_t size() const { return size_; }
  friend bool operator==(const Glyph& glyph, std::string_view text) {
    return std::string_view(glyph) == text;
  }

 private:
  std::array<char, 4> bytes_{};
  std::uint8_t size_ = 0;
};

// What is sent to show each byte: its glyph in UTF-8 where the terminal's locale has it and
// `fits_one_cell` says it takes one cell, else its ASCII stand-in.
using GlyphTable = std::array<Glyph, 256>;
GlyphTable MakeGlyphTable(bool utf8, const std::function<bool(char32_t)>& fits_one_cell);

}  // namespace console::terminal
