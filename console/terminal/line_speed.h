#pragma once

namespace console::terminal {

// The output speed of the terminal on `fd` in bits a second, as its line settings give it; 0
// where `fd` is no terminal or the speed is not one of the standard ones.
int LineSpeed(int fd);

}  // namespace console::terminal
