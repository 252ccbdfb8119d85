#include "program/run_program.h"

#include <variant>

namespace program {

ProgramEnd RunProgram(console::Console& console, FileSystem& files, ProgramLauncher& launcher,
                      const FrameSettings& settings, const ProgramFactory& make_program) {
  ProgramEnd outcome;
  for (;;) {
    Frame frame(console, files, launcher, settings);
    std::unique_ptr<Program> program = make_program(frame);
    try {
      program->Run();
      outcome.kind = ProgramEnd::Kind::kEnded;
      return outcome;
    } catch (const ProgramExit& exit) {
      if (std::holds_alternative<Restart>(exit.how)) continue;
      outcome.kind = ProgramEnd::Kind::kEnded;
      outcome.status = std::get<End>(exit.how).status;
      return outcome;
    } catch (const console::ConsoleClosed& closed) {
      try {
        program->SaveOnHangUp(closed.signal_number);
      } catch (...) {
        // Nothing more can be done for a terminal that is gone.
      }
      outcome.kind = ProgramEnd::Kind::kClosed;
      outcome.signal = closed.signal_number;
      return outcome;
    }
  }
}

}  // namespace program
