#include "tests/e2e/classic_palette.h"

#include <array>
#include <limits>

namespace e2e {
namespace {

struct Rgb {
  int r, g, b;
};

constexpr std::array<Rgb, 16> kTextPalette = {{{0, 0, 0},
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
                                               {255, 255, 255}}};

// ANSI order (black, red, green, yellow, blue, magenta, cyan, white) to text-palette order.
constexpr std::array<int, 8> kAnsiToText = {0, 4, 2, 6, 1, 5, 3, 7};

// The RGB value of an entry of the xterm 256-colour palette from 16 on.
Rgb Xterm256(int index) {
  if (index >= 232) {
    const int level = 8 + 10 * (index - 232);
    return {level, level, level};
  }
  static constexpr int kCubeLevels[] = {0, 95, 135, 175, 215, 255};
  const int i = index - 16;
  return {kCubeLevels[i / 36], kCubeLevels[i / 6 % 6], kCubeLevels[i % 6]};
}

int Nearest(Rgb c) {
  int best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (int i = 0; i < 16; ++i) {
    const Rgb& p = kTextPalette[i];
    const int d = (c.r - p.r) * (c.r - p.r) + (c.g - p.g) * (c.g - p.g) + (c.b - p.b) * (c.b - p.b);
    if (d < best_distance) {
      best = i;
      best_distance = d;
    }
  }
  return best;
}

}  // namespace

int ClassicColor(const TermColor& color, bool foreground) {
  switch (color.kind) {
    case TermColor::Kind::kDefault:
      return foreground ? 7 : 0;
    case TermColor::Kind::kIndexed:
      if (color.index < 16) return kAnsiToText[color.index % 8] + (color.index >= 8 ? 8 : 0);
      return Nearest(Xterm256(color.index));
    case TermColor::Kind::kRgb:
      return Nearest({color.red, color.green, color.blue});
  }
  return 0;
}

}  // namespace e2e
