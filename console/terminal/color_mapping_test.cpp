#include "console/terminal/color_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console::terminal {
namespace {

std::string Show(const TerminalStyle& s) {
  return "fg " + std::to_string(s.fg) + " bg " + std::to_string(s.bg) + (s.bold ? " bold" : "") +
         (s.reverse ? " reverse" : "") + (s.blink ? " blink" : "");
}

struct ColorCase {
  ColorPair pair;
  ColorDepth depth;
  TerminalStyle expected;
};

constexpr int kNo = TerminalStyle::kNoColor;

// 256 colours: brown (170,85,0) is cube entry 130 (175,95,0), light cyan (85,255,255) is 87
// (95,255,255), black 16; greys fall on the grey ramp.
const std::vector<ColorCase> kCases = {
    {kNormal, ColorDepth::k256, {130, 16, false, false, false}},
    {kAccent, ColorDepth::k256, {87, 16, false, false, false}},
    {kHighlight, ColorDepth::k256, {16, 87, false, false, false}},
    {kBlinkingAccent, ColorDepth::k256, {87, 16, false, false, true}},
    {{7, 0}, ColorDepth::k256, {248, 16, false, false, false}},
    {{8, 0}, ColorDepth::k256, {240, 16, false, false, false}},
    {{15, 4}, ColorDepth::k256, {231, 124, false, false, false}},
    // 16 colours: the ANSI numbers, red and blue trading places.
    {kNormal, ColorDepth::k16, {3, 0, false, false, false}},
    {kAccent, ColorDepth::k16, {14, 0, false, false, false}},
    {kHighlight, ColorDepth::k16, {0, 14, false, false, false}},
    {kBlinkingAccent, ColorDepth::k16, {14, 0, false, false, true}},
    {{1, 4}, ColorDepth::k16, {4, 1, false, false, false}},
    {{9, 12}, ColorDepth::k16, {12, 9, false, false, false}},
    // 8 colours: bright foregrounds bold.
    {kNormal, ColorDepth::k8, {3, 0, false, false, false}},
    {kAccent, ColorDepth::k8, {6, 0, true, false, false}},
    {kHighlight, ColorDepth::k8, {0, 6, false, false, false}},
    {kBlinkingAccent, ColorDepth::k8, {6, 0, true, false, true}},
    // No colour: the highlight reversed, the accent bold.
    {kNormal, ColorDepth::kNone, {kNo, kNo, false, false, false}},
    {kAccent, ColorDepth::kNone, {kNo, kNo, true, false, false}},
    {kHighlight, ColorDepth::kNone, {kNo, kNo, false, true, false}},
    {kBlinkingAccent, ColorDepth::kNone, {kNo, kNo, true, false, true}},
};

TEST(ColorMappingTest, MapsEachPairAtEachDepth) {
  for (const ColorCase& c : kCases) {
    EXPECT_EQ(Show(MapColor(c.pair, c.depth)), Show(c.expected))
        << "fg " << int(c.pair.fg) << " bg " << int(c.pair.bg) << " depth "
        << static_cast<int>(c.depth);
  }
}

TEST(ColorMappingTest, AnsiSwapsRedAndBlue) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int classic = 0; classic < 16; ++classic) {
    EXPECT_EQ(ClassicToAnsi(classic), expected[classic]) << classic;
  }
}

TEST(ColorMappingTest, Palette256AvoidsTheThemedFirstSixteen) {
  for (int classic = 0; classic < 16; ++classic) {
    EXPECT_GE(ClassicTo256(classic), 16) << classic;
    EXPECT_LE(ClassicTo256(classic), 255) << classic;
  }
}

TEST(ColorMappingTest, DepthFollowsColorsAndNoColor) {
  struct DepthCase {
    int colors;
    const char* no_color;
    ColorDepth expected;
  };
  const std::vector<DepthCase> cases = {
      {256, nullptr, ColorDepth::k256}, {16777216, nullptr, ColorDepth::k256},
      {88, nullptr, ColorDepth::k16},   {16, nullptr, ColorDepth::k16},
      {8, nullptr, ColorDepth::k8},     {0, nullptr, ColorDepth::kNone},
      {256, "", ColorDepth::k256},      {256, "1", ColorDepth::kNone},
      {8, "yes", ColorDepth::kNone},
  };
  for (const DepthCase& c : cases) {
    EXPECT_EQ(ChooseColorDepth(c.colors, ColorForbidden(c.no_color)), c.expected)
        << c.colors << " colours, NO_COLOR " << (c.no_color ? c.no_color : "(unset)");
  }
}

}  // namespace
}  // namespace console::terminal
