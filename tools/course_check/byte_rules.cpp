#include "tools/course_check/byte_rules.h"

#include <cstdio>
#include <string>

namespace course_check {
namespace {

constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kTab = 9;

// Ctrl-Z marks the end of a text file for a DOS program, which reads nothing past it. The same
// code is the right-arrow glyph of the key legends, but a course file cannot carry it: the
// programs write that glyph themselves.
constexpr unsigned char kCtrlZ = 26;

// Control codes that the course may use for their code page 437 glyphs: the key symbols
// (the Enter sign's left part, the up, down and left arrows).
bool IsKeySymbol(unsigned char byte) {
  return byte == 17 || byte == 24 || byte == 25 || byte == 27;
}

// The length of a UTF-8 sequence that starts here, 0 if there is none. Only lead bytes of the
// characters an editor slips in (Latin-1 letters and signs, Greek, and the three-byte range of
// dashes, quotes, arrows and mathematical signs) count: as code page 437 these lead bytes are
// rarely followed by the accented letters and shades that form the rest of such a sequence.
std::size_t Utf8SequenceAt(std::string_view line, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(line[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  if (lead == 0xC2 || lead == 0xC3 || lead == 0xCE || lead == 0xCF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else {
    return 0;
  }
  if (at + length > line.size()) return 0;
  for (std::size_t i = at + 1; i < at + length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

std::string HexBytes(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
    if (!text.empty()) text += ' ';
    text += hex;
  }
  return text;
}

std::string At(std::size_t index) {
  return " at column " + std::to_string(index + 1);
}

}  // namespace

void CheckLineBytes(std::string_view line, int line_number, FileFindings& findings) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte == kCtrlZ) {
      findings.Error(line_number, "byte 26 (Ctrl-Z)" + At(i) +
                                      ": a DOS program takes it for the end of the file and reads "
                                      "no further. Remove it; to name the right-arrow key, write "
                                      "it in words.");
    } else if (byte == kCarriageReturn) {
      findings.Error(line_number, "a CR (byte 13)" + At(i) +
                                      " that is not followed by LF. Remove it, or end the line "
                                      "there with CR LF.");
    } else if (byte == kTab) {
      findings.Warning(line_number, "a tab (byte 9)" + At(i) +
                                        ": the screen shows it as a symbol, not as spacing. Use "
                                        "blanks instead.");
    } else if (byte < 32 && !IsKeySymbol(byte)) {
      findings.Warning(line_number, "control code " + std::to_string(byte) + At(i) +
                                        ": the screen shows it as a symbol. Remove it unless that "
                                        "symbol is meant (of the control codes, only the key "
                                        "symbols 17, 24, 25 and 27 are expected).");
    } else if (const std::size_t length = Utf8SequenceAt(line, i); length > 0) {
      findings.Warning(line_number,
                       "bytes " + HexBytes(line.substr(i, length)) + At(i) +
                           " look like a character saved as UTF-8; the screen shows code page "
                           "437 and would show " +
                           std::to_string(length) +
                           " other symbols. Save the file as code page 437, or write the "
                           "character in plain ASCII.");
      i += length - 1;
    }
  }
}

}  // namespace course_check
