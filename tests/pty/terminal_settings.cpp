#include "tests/pty/terminal_settings.h"

#include <pty.h>
#include <unistd.h>

#include <sstream>
#include <stdexcept>

namespace pty {

termios StudentSettings() {
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty");
  termios settings{};
  ::tcgetattr(slave, &settings);
  ::close(slave);
  ::close(master);
  settings.c_cc[VERASE] = 0x08;
  settings.c_cc[VKILL] = 0x0b;
  settings.c_iflag |= IXANY;
  settings.c_lflag |= ECHOPRT;
  return settings;
}

std::string DescribeSettings(const termios& s) {
  std::ostringstream text;
  text << std::hex << "iflag " << s.c_iflag << " oflag " << s.c_oflag << " cflag " << s.c_cflag
       << " lflag " << s.c_lflag << " cc";
  for (int i = 0; i < NCCS; ++i) text << " " << static_cast<int>(s.c_cc[i]);
  text << std::dec << " speed " << cfgetispeed(&s) << "/" << cfgetospeed(&s);
  return text.str();
}

}  // namespace pty
