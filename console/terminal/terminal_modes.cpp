#include "console/terminal/terminal_modes.h"

#include <unistd.h>

#include <csignal>

namespace console::terminal {

termios CourseMode(const termios& found) {
  termios mode = found;
  // Each byte as it is typed, with nothing shown: the program draws everything itself.
  mode.c_lflag &= ~(ICANON | ECHO | ECHOE | ECHOK | ECHONL);
  // Ctrl-V and Ctrl-O reach the program instead of the line editor. ISIG stays on, so Ctrl-C,
  // Ctrl-\ and Ctrl-Z still interrupt, quit and suspend.
  mode.c_lflag &= ~IEXTEN;
  // Ctrl-S and Ctrl-Q would freeze and thaw the output; they are plain keys here.
  mode.c_iflag &= ~(IXON | IXOFF);
  // CR and LF as the keyboard sends them (both are Enter to the key decoder), and all 8 bits of
  // each byte, for UTF-8 input.
  mode.c_iflag &= ~(ICRNL | INLCR | IGNCR | ISTRIP);
  // A read never waits: the program polls before it reads, and a signal key typed between
  // the two flushes what the poll saw (without NOFLSH), which would leave a waiting read
  // blocked for good, its signal recorded and never acted on.
  mode.c_cc[VMIN] = 0;
  mode.c_cc[VTIME] = 0;
  return mode;
}

std::vector<KeyDecoder::SignalKey> SignalKeys(const termios& settings) {
  std::vector<KeyDecoder::SignalKey> keys;
  if ((settings.c_lflag & ISIG) == 0) return keys;
  const std::pair<int, int> characters[] = {{VINTR, SIGINT}, {VQUIT, SIGQUIT}, {VSUSP, SIGTSTP}};
  for (const auto& [index, signal_number] : characters) {
    const cc_t code = settings.c_cc[index];
    if (code != _POSIX_VDISABLE) keys.push_back({static_cast<unsigned char>(code), signal_number});
  }
  return keys;
}

}  // namespace console::terminal
