#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace console::terminal {

// There is no terminal to run on (no TERM entry, not a terminal, settings not readable).
struct TerminalUnavailable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// There is a terminal, but TERM names a type the course cannot use: one terminfo does not
// know, a printing terminal, one that cannot place its cursor (dumb). The text says which, as
// the end of a sentence that starts with the type: "is a printing terminal".
struct TerminalTypeUnusable : TerminalUnavailable {
  using TerminalUnavailable::TerminalUnavailable;
};

struct WindowSize {
  int rows = 0;
  int cols = 0;
};

// The student's terminal: standard input and output when both are one, else /dev/tty. Knows the
// settings the course found it in: the ones a program before in the chain passed on (see
// handed_over_state.h), or else the ones it has now.
class TerminalDevice {
 public:
  TerminalDevice();
  ~TerminalDevice();
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;

  int fd() const { return fd_; }
  FILE* stream() const { return stream_; }
  dev_t device() const { return device_; }
  const termios& student_settings() const { return student_; }
  // Whether a program before this one in the chain ran on this terminal and handed it over as
  // it stood: in the course's program screen, the title pushed, the course's modes set.
  bool continues_course() const { return continues_course_; }

  // The course's settings (CourseMode) over the ones now in force.
  void EnterCourseMode();
  void RestoreStudentSettings();
  std::optional<WindowSize> Size() const;

 private:
  int fd_ = -1;
  FILE* stream_ = nullptr;
  bool opened_here_ = false;
  dev_t device_ = 0;
  termios student_{};
  bool continues_course_ = false;
};

}  // namespace console::terminal
