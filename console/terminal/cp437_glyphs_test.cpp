#include "console/terminal/cp437_glyphs.h"

#include <gtest/gtest.h>

#include <set>

namespace console::terminal {
namespace {

bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

TEST(Cp437GlyphsTest, NoByteShowsAsAControl) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    EXPECT_FALSE(IsControl(glyph)) << "byte " << byte;
    const char stand_in = Cp437ToAscii(static_cast<std::uint8_t>(byte));
    EXPECT_GE(stand_in, 0x20) << "byte " << byte;
    EXPECT_LE(stand_in, 0x7E) << "byte " << byte;
  }
}

TEST(Cp437GlyphsTest, EveryGlyphIsItsOwn) {
  // 0x00 and 0xFF show blank like the space; every other byte has a glyph of its own.
  std::set<char32_t> seen;
  for (int byte = 1; byte < 255; ++byte) {
    EXPECT_TRUE(seen.insert(Cp437ToUnicode(static_cast<std::uint8_t>(byte))).second)
        << "byte " << byte;
  }
}

TEST(Cp437GlyphsTest, KnownGlyphs) {
  struct GlyphCase {
    std::uint8_t byte;
    char32_t unicode;
    char ascii;
  };
  const GlyphCase cases[] = {
      {0x00, U' ', ' '},      {0x01, U'\u263A', 'o'}, {0x11, U'\u25C4', '<'},
      {0x18, U'\u2191', '^'}, {0x1A, U'\u2192', '>'}, {0x1B, U'\u2190', '<'},
      {'A', U'A', 'A'},       {'~', U'~', '~'},       {0x7F, U'\u2302', '^'},
      {0x82, U'\u00E9', 'e'}, {0xAE, U'\u00AB', '<'}, {0xC4, U'\u2500', '-'},
      {0xCD, U'\u2550', '='}, {0xD9, U'\u2518', '+'}, {0xB3, U'\u2502', '|'},
      {0xDB, U'\u2588', '#'}, {0xE1, U'\u00DF', 'B'}, {0xFE, U'\u25A0', '#'},
  };
  for (const GlyphCase& c : cases) {
    EXPECT_EQ(static_cast<std::uint32_t>(Cp437ToUnicode(c.byte)),
              static_cast<std::uint32_t>(c.unicode))
        << "byte " << int(c.byte);
    EXPECT_EQ(Cp437ToAscii(c.byte), c.ascii) << "byte " << int(c.byte);
  }
}

TEST(Cp437GlyphsTest, AsciiIsItself) {
  for (int byte = 0x20; byte < 0x7F; ++byte) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(byte)), static_cast<char32_t>(byte));
    EXPECT_EQ(Cp437ToAscii(static_cast<std::uint8_t>(byte)), static_cast<char>(byte));
  }
}

}  // namespace
}  // namespace console::terminal
