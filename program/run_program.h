#pragma once

#include <functional>
#include <memory>
#include <string>

#include "console/console.h"
#include "program/file_system.h"
#include "program/frame.h"
#include "program/program_control.h"
#include "program/settings.h"

namespace program {

// One run of a program; its state lives in the object, built afresh by every restart.
class Program {
 public:
  virtual ~Program() = default;
  virtual void Run() = 0;
  // The terminal has gone (`signal_number` 0) or a signal asked the program to stop: keep what
  // must not be lost. No key can be read any more; every failure is to be swallowed.
  virtual void SaveOnHangUp(int /*signal_number*/) {}
};

using ProgramFactory = std::function<std::unique_ptr<Program>(Frame&)>;

struct RunOutcome {
  enum class Kind {
    kHandedOver,  // a launcher recorded a hand-over (tests)
    kEnded,       // End, or Run returned
    kWaiting,     // a test console had no more keys to give (set by the test harness)
    kClosed,      // the terminal went away or a stop signal came
  };
  Kind kind = Kind::kEnded;
  std::string program;  // kHandedOver
  int status = 0;       // kEnded
  int signal = 0;       // kClosed
  int restarts = 0;
};

// Runs a program until it leaves, starting it again whenever it restarts itself. Only the ways
// out of program_control.h and console::ConsoleClosed are caught; anything else passes on.
RunOutcome RunProgram(console::Console& console, FileSystem& files, ProgramLauncher& launcher,
                      const FrameSettings& settings, const ProgramFactory& make_program);

}  // namespace program
