#pragma once

#include <functional>
#include <string>

#include "console/console.h"
#include "program/error_trap.h"
#include "program/file_system.h"
#include "program/idioms.h"
#include "program/program_control.h"
#include "program/settings.h"
#include "program/text_files.h"

namespace program {

// The services one run of a program works with: its console, screen idioms, error trap, files
// and the way out to other programs. A restart builds a new frame.
class Frame {
 public:
  Frame(console::Console& console, FileSystem& files, ProgramLauncher& launcher,
        FrameSettings settings)
      : console_(console),
        launcher_(launcher),
        settings_(settings),
        trap_(*this),
        idioms_(*this),
        files_(files, trap_) {}

  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  console::Console& console() { return console_; }
  Idioms& idioms() { return idioms_; }
  ErrorTrap& trap() { return trap_; }
  TextFiles& files() { return files_; }
  const FrameSettings& settings() const { return settings_; }

  // What the program does before it leaves from a quit prompt (the test programs save their
  // answers); the frame knows nothing of it.
  void set_leave_action(std::function<void()> action) { leave_action_ = std::move(action); }
  const std::function<void()>& leave_action() const { return leave_action_; }
  void RunLeaveAction() {
    if (leave_action_) leave_action_();
  }

  // What the program does once, just before it hands over to another (the test programs keep
  // the records of their runs).
  void set_hand_over_action(std::function<void()> action) { hand_over_action_ = std::move(action); }

  // Starts the named program in place of this one; a program that cannot be started is
  // reported by the trap.
  [[noreturn]] void HandOver(const std::string& name);
  [[noreturn]] void RestartProgram() { throw ProgramExit{Restart{}}; }
  [[noreturn]] void EndProgram(int status = 0) { throw ProgramExit{End{status}}; }

 private:
  console::Console& console_;
  ProgramLauncher& launcher_;
  FrameSettings settings_;
  std::function<void()> leave_action_;
  std::function<void()> hand_over_action_;
  ErrorTrap trap_;
  Idioms idioms_;
  TextFiles files_;
};

}  // namespace program
