#pragma once

#include <string>
#include <vector>

#include "console/key.h"

namespace console::terminal {

// The bytes a terminal sends for one key.
struct KeySequence {
  std::string bytes;
  KeyCode key;
};

// What common terminals send for the cursor, editing and function keys: cursor keys in both
// forms (CSI "ESC [ A" in normal mode, SS3 "ESC O A" in application mode), the keypad in
// application mode, and the function-key forms of xterm, rxvt and the Linux console.
std::vector<KeySequence> StandardKeySequences();

}  // namespace console::terminal
