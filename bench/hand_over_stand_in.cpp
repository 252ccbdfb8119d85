// A stand-in for a hand-over with nothing of the programs in it: the start of a program that
// links only the C library, sets the terminal for single keys and writes a screen whole. Run as
//
//   hand_over_stand_in SCREEN PROMPT NEXT_SCREEN NEXT_PROMPT
//
// it writes the file SCREEN; at a key it writes the file PROMPT (unless that is "-") and waits
// for another; then it starts itself again with the NEXT files and these two, so that two
// stand-ins hand over to each other back and forth. The time from a key to the next start's
// complete screen is what a hand-over costs on this machine, whatever hands over. It uses
// nothing of the C++ run-time, so none is loaded.

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>

namespace {

bool WriteFile(const char* path) {
  static char screen[65536];
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const ssize_t length = ::read(fd, screen, sizeof screen);
  ::close(fd);
  return length >= 0 && ::write(STDOUT_FILENO, screen, static_cast<size_t>(length)) == length;
}

bool ReadKey() {
  char key[64];
  return ::read(STDIN_FILENO, key, sizeof key) > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  termios keys{};
  ::tcgetattr(STDIN_FILENO, &keys);
  ::cfmakeraw(&keys);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &keys);
  if (!WriteFile(argv[1]) || !ReadKey()) return 1;
  if (std::strcmp(argv[2], "-") != 0 && (!WriteFile(argv[2]) || !ReadKey())) return 1;
  char* const next[] = {argv[0], argv[3], argv[4], argv[1], argv[2], nullptr};
  ::execv("/proc/self/exe", next);
  return 1;
}
