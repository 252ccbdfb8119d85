#include "velkb/velkb_main.h"

#include <cstdio>
#include <memory>

#include "program/terminal_main.h"
#include "velkb/velkb_program.h"

namespace velkb {

int RunVelkb(const AccommodationsSource& accommodations) {
  TimeOfThisStudent time{engine::TestTime::Standard(), {}};
  return program::RunOnTerminal(
      program::FrameSettings::TestEngine(program::ContinueForm::kPlain),
      [&time](program::Frame& frame) {
        return std::make_unique<VelkbProgram>(frame, engine::SittingRecordFolder::Writer{}, time);
      },
      // Read once the folder is known to be the student's, and told before the screen is
      // taken. Started on its own, VELKB leaves the line on the terminal below the course's
      // screen; started from the main menu, it finds that screen taken and draws over the line
      // at once, so the run's record keeps the note too.
      [&] {
        time = TimeForRunningStudent(accommodations);
        if (!time.note.empty()) std::fprintf(stderr, "VELKB: %s\n", time.note.c_str());
      });
}

}  // namespace velkb
