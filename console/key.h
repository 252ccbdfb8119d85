#pragma once

#include <cstdint>
#include <string>

namespace console {

// The result of one keyboard poll: empty when no key waits, one character for an ordinary key,
// or the character 0 followed by a scan code for a cursor or other special key.
using KeyCode = std::string;

namespace key {

inline constexpr char kEnter = 13;
inline constexpr char kEsc = 27;

// Scan codes of the special keys.
inline constexpr std::uint8_t kScanUnknown = 0;  // an unknown sequence, or Alt with a key
inline constexpr std::uint8_t kScanF1 = 59;      // F1 to F10 are 59 to 68
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanPageUp = 73;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanPageDown = 81;
inline constexpr std::uint8_t kScanInsert = 82;
inline constexpr std::uint8_t kScanDelete = 83;
inline constexpr std::uint8_t kScanF11 = 133;
inline constexpr std::uint8_t kScanF12 = 134;

inline KeyCode Special(std::uint8_t scan) {
  return KeyCode{'\0', static_cast<char>(scan)};
}
inline KeyCode Char(char c) {
  return KeyCode(1, c);
}

inline const KeyCode kUp = Special(kScanUp);
inline const KeyCode kDown = Special(kScanDown);
inline const KeyCode kLeft = Special(kScanLeft);
inline const KeyCode kRight = Special(kScanRight);
inline const KeyCode kUnknown = Special(kScanUnknown);
inline const KeyCode kEnterKey = Char(kEnter);
inline const KeyCode kEscKey = Char(kEsc);

// The code of the first and of the last character, as the programs test them.
inline int FirstCode(const KeyCode& k) {
  return k.empty() ? -1 : static_cast<unsigned char>(k.front());
}
inline int LastCode(const KeyCode& k) {
  return k.empty() ? -1 : static_cast<unsigned char>(k.back());
}

inline bool IsSpecial(const KeyCode& k) {
  return k.size() == 2;
}
inline bool IsEnter(const KeyCode& k) {
  return k.size() == 1 && k[0] == kEnter;
}
inline bool IsEsc(const KeyCode& k) {
  return k.size() == 1 && k[0] == kEsc;
}
inline bool IsUp(const KeyCode& k) {
  return IsSpecial(k) && LastCode(k) == kScanUp;
}
inline bool IsLeft(const KeyCode& k) {
  return IsSpecial(k) && LastCode(k) == kScanLeft;
}
inline bool IsRight(const KeyCode& k) {
  return IsSpecial(k) && LastCode(k) == kScanRight;
}

// True for the letter in either case (`upper` is the capital).
inline bool IsLetter(const KeyCode& k, char upper) {
  return k.size() == 1 && (k[0] == upper || k[0] == upper + 32);
}

}  // namespace key
}  // namespace console
