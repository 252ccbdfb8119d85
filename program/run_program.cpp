#include "program/run_program.h"

#include <variant>

namespace program {

RunOutcome RunProgram(console::Console& console, FileSystem& files, ProgramLauncher& launcher,
                      const FrameSettings& settings, const ProgramFactory& make_program) {
  RunOutcome outcome;
  for (;;) {
    Frame frame(console, files, launcher, settings);
    std::unique_ptr<Program> program = make_program(frame);
    try {
      program->Run();
      outcome.kind = RunOutcome::Kind::kEnded;
      return outcome;
    } catch (const ProgramExit& exit) {
      if (std::holds_alternative<Restart>(exit.how)) {
        ++outcome.restarts;
        continue;
      }
      if (const End* end = std::get_if<End>(&exit.how)) {
        outcome.kind = RunOutcome::Kind::kEnded;
        outcome.status = end->status;
      } else {
        outcome.kind = RunOutcome::Kind::kHandedOver;
        outcome.program = std::get<HandOverRecorded>(exit.how).program;
      }
      return outcome;
    } catch (const console::ConsoleClosed& closed) {
      try {
        program->SaveOnHangUp(closed.signal_number);
      } catch (...) {
        // Nothing more can be done for a terminal that is gone.
      }
      outcome.kind = RunOutcome::Kind::kClosed;
      outcome.signal = closed.signal_number;
      return outcome;
    }
  }
}

}  // namespace program
