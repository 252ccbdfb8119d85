#pragma once

#include <termios.h>

namespace console::terminal {

// The terminal settings the course runs in, made from the ones found: keys arrive one by one as
// typed and unechoed, while the signal keys keep their meaning.
termios CourseMode(const termios& found);

}  // namespace console::terminal
