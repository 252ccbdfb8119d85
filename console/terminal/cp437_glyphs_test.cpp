#include "console/terminal/cp437_glyphs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "console/utf8.h"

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

TEST(Cp437GlyphsTest, Utf8OfEachLength) {
  EXPECT_EQ(Utf8(U'A'), "A");
  EXPECT_EQ(Utf8(U'\u00AB'), "\xc2\xab");
  EXPECT_EQ(Utf8(U'\u2500'), "\xe2\x94\x80");
  EXPECT_EQ(Utf8(U'\U0001F600'), "\xf0\x9f\x98\x80");
}

// True when the bytes hold a control character of C0, DEL or C1, which a terminal would act on.
bool SendsAControl(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x20 || b == 0x7F) return true;
    // C1 in UTF-8 is 0xC2 followed by 0x80-0x9F.
    if (b == 0xC2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) < 0xA0)
      return true;
  }
  return false;
}

TEST(Cp437GlyphsTest, TheTableNeverSendsAControl) {
  const GlyphTable utf8 = MakeGlyphTable(true, [](char32_t) { return true; });
  const GlyphTable ascii = MakeGlyphTable(false, [](char32_t) { return true; });
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(utf8[byte], Utf8(Cp437ToUnicode(b))) << "byte " << byte;
    EXPECT_FALSE(SendsAControl(std::string(utf8[byte]))) << "byte " << byte;
    EXPECT_EQ(ascii[byte], std::string(1, Cp437ToAscii(b))) << "byte " << byte;
  }
}

TEST(Cp437GlyphsTest, AGlyphWiderThanACellHasItsStandIn) {
  const GlyphTable table = MakeGlyphTable(true, [](char32_t glyph) { return glyph != U'\u263A'; });
  EXPECT_EQ(table[0x01], "o");
  EXPECT_EQ(table[0x02], Utf8(U'\u263B'));
  // ASCII is never in question.
  EXPECT_EQ(MakeGlyphTable(true, [](char32_t) { return false; })['A'], "A");
}

}  // namespace
}  // namespace console::terminal
