#include "console/terminal/color_mapping.h"

#include <array>

namespace console::terminal {
namespace {

struct Rgb {
  int r, g, b;
};

// The classic text palette, as the PC's adapters showed it (brown has its green halved).
constexpr std::array<Rgb, 16> kClassicPalette = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

// Entries 16-231 of the 256-colour palette are a 6x6x6 cube with these levels per component;
// 232-255 a ramp of greys from 8 in steps of 10.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

constexpr Rgb PaletteEntry(int index) {
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return {grey, grey, grey};
  }
  const int cube = index - 16;
  return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

constexpr int DistanceSquared(Rgb a, Rgb b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

}  // namespace

bool ColorForbidden(const char* no_color) {
  return no_color != nullptr && no_color[0] != '\0';
}

ColorDepth ChooseColorDepth(int colors, bool color_forbidden) {
  if (color_forbidden) return ColorDepth::kNone;
  if (colors >= 256) return ColorDepth::k256;
  if (colors >= 16) return ColorDepth::k16;
  if (colors >= 8) return ColorDepth::k8;
  return ColorDepth::kNone;
}

int ClassicToAnsi(int classic) {
  const int red = (classic >> 2) & 1;
  const int blue = classic & 1;
  return (classic & 0b1010) | (blue << 2) | red;
}

namespace {

// The nearest entry of the 256-colour palette to each classic colour, worked out when the
// program is compiled.
constexpr int Nearest256(int classic) {
  const Rgb wanted = kClassicPalette[classic];
  int best = 16;
  for (int index = 16; index < 256; ++index) {
    if (DistanceSquared(PaletteEntry(index), wanted) <
        DistanceSquared(PaletteEntry(best), wanted)) {
      best = index;
    }
  }
  return best;
}

constexpr std::array<int, 16> kClassicTo256 = [] {
  std::array<int, 16> table{};
  for (int classic = 0; classic < 16; ++classic) table[classic] = Nearest256(classic);
  return table;
}();

}  // namespace

int ClassicTo256(int classic) {
  return kClassicTo256[classic & 15];
}

TerminalStyle MapColor(ColorPair pair, ColorDepth depth) {
  const int fg = pair.fg & 15;
  const int bg = pair.bg & 15;
  TerminalStyle style;
  style.blink = (pair.fg & kBlink) != 0;
  switch (depth) {
    case ColorDepth::k256:
      style.fg = ClassicTo256(fg);
      style.bg = ClassicTo256(bg);
      break;
    case ColorDepth::k16:
      style.fg = ClassicToAnsi(fg);
      style.bg = ClassicToAnsi(bg);
      break;
    case ColorDepth::k8:
      // Bright foregrounds show as bold; a bright background has no such help and stays dark.
      style.fg = ClassicToAnsi(fg & 7);
      style.bg = ClassicToAnsi(bg & 7);
      style.bold = (fg & 8) != 0;
      break;
    case ColorDepth::kNone:
      // A light background (the highlight role) shows reversed, a bright foreground (the
      // accent role) bold.
      if (bg != 0) {
        style.reverse = true;
      } else if ((fg & 8) != 0) {
        style.bold = true;
      }
      break;
  }
  return style;
}

}  // namespace console::terminal
