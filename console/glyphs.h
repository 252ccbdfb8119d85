#pragma once

// Code page 437 codes that the programs write by number.
namespace console::glyph {

inline constexpr char kEnterLeft = 17;  // first cell of the Enter-key symbol
inline constexpr char kArrowUp = 24;
inline constexpr char kArrowRight = 26;
inline constexpr char kArrowLeft = 27;
inline constexpr char kMarker = static_cast<char>(174);      // time-bar marker
inline constexpr char kRule = static_cast<char>(196);        // rule line
inline constexpr char kDoubleRule = static_cast<char>(205);  // time bar
inline constexpr char kEnterRight = static_cast<char>(217);  // last cell of the Enter-key symbol

// The three cells of the Enter-key symbol side by side.
inline constexpr char kEnterSymbol[] = {kEnterLeft, kRule, kEnterRight, 0};

}  // namespace console::glyph
