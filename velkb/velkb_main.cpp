#include "velkb/velkb_main.h"

#include <cstdio>
#include <memory>

#include "program/terminal_main.h"
#include "velkb/velkb_program.h"

namespace velkb {

int RunVelkb(const AccommodationsSource& accommodations) {
  // Told before the screen is taken, so that it stays on the terminal after the course.
  const TimeOfThisStudent time = TimeForRunningStudent(accommodations);
  if (!time.note.empty()) std::fprintf(stderr, "VELKB: %s\n", time.note.c_str());
  return program::RunOnTerminal(
      program::FrameSettings::TestEngine(program::ContinueForm::kPlain),
      [&time](program::Frame& frame) { return std::make_unique<VelkbProgram>(frame, time); });
}

}  // namespace velkb
