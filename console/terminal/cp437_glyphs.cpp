#include "console/terminal/cp437_glyphs.h"

#include <array>
#include <cstdint>
#include <stdexcept>

#include "console/utf8.h"

namespace console::terminal {
namespace {

// Glyphs of 0x00 to 0x1F; 0x00 shows as a blank.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00-07
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08-0F
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10-17
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18-1F
};

constexpr char32_t kHouse = 0x2302;  // 0x7F

// Glyphs of 0x80 to 0xFF.
constexpr std::array<char32_t, 128> kHighGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80-87
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88-8F
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90-97
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98-9F
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0-A7
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8-AF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0-B7
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8-BF
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0-C7
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8-CF
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0-D7
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8-DF
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0-E7
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8-EF
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0-F7
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8-FF
};

// ASCII stand-ins: arrows and pointers by direction, box lines as - = | +, shades and blocks
// as #, accented letters by their base letter.
constexpr char kLowAscii[] = " oo****.#o#*****><|!PS_|^v><L-^v";
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"   // 80-8F
    "EaAooouuyOUcLYPf"   // 90-9F
    "aiounNao?--%%!<>"   // A0-AF
    "###|++++++|+++++"   // B0-BF
    "++++-++++++++=++"   // C0-CF
    "+++++++++++#####"   // D0-DF
    "aBGpSsutFOOd8oen"   // E0-EF
    "=+><||/~o..vn2# ";  // F0-FF
static_assert(sizeof kLowAscii == 32 + 1 && sizeof kHighAscii == 128 + 1);

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) {
  if (byte < 0x20) return kLowGlyphs[byte];
  if (byte < 0x7F) return byte;
  if (byte == 0x7F) return kHouse;
  return kHighGlyphs[byte - 0x80];
}

char Cp437ToAscii(std::uint8_t byte) {
  if (byte < 0x20) return kLowAscii[byte];
  if (byte < 0x7F) return static_cast<char>(byte);
  if (byte == 0x7F) return '^';
  return kHighAscii[byte - 0x80];
}

Glyph::Glyph(std::string_view bytes) : size_(static_cast<std::uint8_t>(bytes.size())) {
  // Every glyph of the table is one character; a longer text would not fit one cell either.
  if (bytes.size() > bytes_.size()) throw std::length_error("a glyph of more than four bytes");
  bytes.copy(bytes_.data(), bytes.size());
}

GlyphTable MakeGlyphTable(bool utf8, const std::function<bool(char32_t)>& fits_one_cell) {
  GlyphTable table;
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    const char32_t glyph = Cp437ToUnicode(b);
    // A glyph wider than one cell would shift the rest of the row.
    if (utf8 && (glyph < 0x80 || fits_one_cell(glyph))) {
      table[byte] = Glyph(Utf8(glyph));
    } else {
      table[byte] = Glyph(std::string(1, Cp437ToAscii(b)));
    }
  }
  return table;
}

}  // namespace console::terminal
