/*
 * Picks the terminal, keeps the settings to give back, and switches between those and the course's
 * mode. The constructor fixes the device number before it looks at passed-on settings, because
 * they are decoded against it. Both mode switches and the size query then work on the one
 * descriptor chosen here.
 */
#include "console/terminal/terminal_device.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "console/terminal/handed_over_state.h"
#include "console/terminal/terminal_modes.h"

namespace console::terminal {

TerminalDevice::TerminalDevice() {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    fd_ = STDIN_FILENO;
    stream_ = stdout;
  } else {
    fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) throw TerminalUnavailable("the course needs a terminal");
    // From here the stream owns the descriptor, so the destructor's fclose closes both; when
    // fdopen fails the descriptor is still open and needs its own close.
    stream_ = ::fdopen(fd_, "w");
    if (stream_ == nullptr) {
      ::close(fd_);
      throw TerminalUnavailable("the terminal cannot be written");
    }
    opened_here_ = true;
  }
  struct stat status {};
  if (::fstat(fd_, &status) == 0) device_ = status.st_rdev;

  const char* passed_on = std::getenv(kStudentSettingsVariable);
  std::optional<termios> settings =
      passed_on != nullptr ? DecodeTerminalSettings(passed_on, device_) : std::nullopt;
  continues_course_ = settings.has_value();
  if (!settings) {
    termios now{};
    if (::tcgetattr(fd_, &now) != 0)
      throw TerminalUnavailable("the terminal settings cannot be read");
    settings = now;
  }
  student_ = *settings;
  // Only a hand-over passes it on, and then afresh.
  ::unsetenv(kStudentSettingsVariable);
}

TerminalDevice::~TerminalDevice() {
  if (opened_here_) std::fclose(stream_);
}

void TerminalDevice::EnterCourseMode() {
  termios now{};
  if (::tcgetattr(fd_, &now) != 0) return;
  // Built from the settings in force, not from student_; TCSADRAIN lets output already written go
  // out first.
  const termios mode = CourseMode(now);
  ::tcsetattr(fd_, TCSADRAIN, &mode);
}

void TerminalDevice::RestoreStudentSettings() {
  ::tcsetattr(fd_, TCSADRAIN, &student_);
}

std::optional<WindowSize> TerminalDevice::Size() const {
  winsize size{};
  // A zero in either direction counts as unknown: 0 rows by 80 columns gives nullopt, as a failed
  // ioctl does.
  if (::ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return std::nullopt;
  }
  return WindowSize{size.ws_row, size.ws_col};
}

}  // namespace console::terminal
