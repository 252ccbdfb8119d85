#pragma once

#include <cstdint>

namespace console {

// A foreground (0-15, plus 16 for blinking) and background of the classic 16-colour text palette.
struct ColorPair {
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  friend bool operator==(ColorPair, ColorPair) = default;
};

inline constexpr std::uint8_t kBlink = 16;

// The four colour roles every screen of the course is drawn in.
inline constexpr ColorPair kNormal{6, 0};
inline constexpr ColorPair kAccent{11, 0};
inline constexpr ColorPair kHighlight{0, 11};
inline constexpr ColorPair kBlinkingAccent{11 + kBlink, 0};

}  // namespace console
