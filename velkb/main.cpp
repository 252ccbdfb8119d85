#include <cstdio>
#include <memory>

#include "program/terminal_main.h"
#include "velkb/accommodations_of_this_build.h"
#include "velkb/velkb_program.h"

int main() {
  // Told before the screen is taken, so that it stays on the terminal after the course.
  const velkb::TimeOfThisStudent time =
      velkb::TimeForRunningStudent(velkb::AccommodationsOfThisBuild());
  if (!time.note.empty()) std::fprintf(stderr, "VELKB: %s\n", time.note.c_str());
  return program::RunOnTerminal(program::FrameSettings::TestEngine(program::ContinueForm::kPlain),
                                [&time](program::Frame& frame) {
                                  return std::make_unique<velkb::VelkbProgram>(frame, time);
                                });
}
