#pragma once

#include <termios.h>

#include <vector>

#include "console/terminal/key_decoder.h"

namespace console::terminal {

// The terminal settings the course runs in, made from the ones found: keys arrive one by one as
// typed and unechoed, while the signal keys keep their meaning.
termios CourseMode(const termios& found);

// The control codes that the line discipline of a terminal in these settings turns into
// signals: interrupt, quit and suspend, where ISIG is on and the character is not disabled.
std::vector<KeyDecoder::SignalKey> SignalKeys(const termios& settings);

}  // namespace console::terminal
