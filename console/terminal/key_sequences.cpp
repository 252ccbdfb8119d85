#include "console/terminal/key_sequences.h"

#include <cstdint>

namespace console::terminal {

std::vector<KeySequence> StandardKeySequences() {
  using key::Special;
  std::vector<KeySequence> table;
  table.reserve(64);  // all of them below, made at every start
  const auto add = [&](std::string bytes, KeyCode code) {
    table.push_back({"\x1b" + std::move(bytes), std::move(code)});
  };

  // Cursor and navigation keys, CSI and SS3 alike.
  for (const char* intro : {"[", "O"}) {
    const std::string i = intro;
    add(i + "A", Special(key::kScanUp));
    add(i + "B", Special(key::kScanDown));
    add(i + "C", Special(key::kScanRight));
    add(i + "D", Special(key::kScanLeft));
    add(i + "H", Special(key::kScanHome));
    add(i + "F", Special(key::kScanEnd));
  }
  // VT220 editing keys; 1 and 4 (and rxvt's 7 and 8) are Home and End.
  add("[1~", Special(key::kScanHome));
  add("[2~", Special(key::kScanInsert));
  add("[3~", Special(key::kScanDelete));
  add("[4~", Special(key::kScanEnd));
  add("[5~", Special(key::kScanPageUp));
  add("[6~", Special(key::kScanPageDown));
  add("[7~", Special(key::kScanHome));
  add("[8~", Special(key::kScanEnd));

  // F1-F4 as SS3 P-S (xterm) or CSI 11~-14~ (rxvt), F5 to F12 with the VT220 numbers, which
  // skip 16 and 22; the Linux console sends F1-F5 as ESC [ [ A to E.
  const char* const ss3_f1_to_f4 = "PQRS";
  const int vt220_numbers[12] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int f = 0; f < 12; ++f) {
    const std::uint8_t scan = f < 10 ? static_cast<std::uint8_t>(key::kScanF1 + f)
                                     : static_cast<std::uint8_t>(key::kScanF11 + (f - 10));
    if (f < 4) add(std::string("O") + ss3_f1_to_f4[f], Special(scan));
    if (f < 5) add(std::string("[[") + static_cast<char>('A' + f), Special(scan));
    add("[" + std::to_string(vt220_numbers[f]) + "~", Special(scan));
  }

  // The numeric keypad in application mode: its Enter, and the characters on its keys.
  add("OM", key::kEnterKey);
  const std::string keypad_finals = "jklmnopqrstuvwxyX";
  const std::string keypad_chars = "*+,-./0123456789=";
  for (std::size_t k = 0; k < keypad_finals.size(); ++k) {
    add(std::string("O") + keypad_finals[k], key::Char(keypad_chars[k]));
  }
  return table;
}

}  // namespace console::terminal
