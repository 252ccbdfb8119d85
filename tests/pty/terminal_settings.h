#pragma once

#include <termios.h>

#include <string>

namespace pty {

// The settings of a fresh pseudo-terminal with a few marks of a student's own, which nothing
// would set by chance.
termios StudentSettings();
// The settings as text, for comparing and for failure messages.
std::string DescribeSettings(const termios& settings);

}  // namespace pty
