#include "program/run_program.h"

#include "console/test_console.h"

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
    } catch (const RestartRequested&) {
      ++outcome.restarts;
    } catch (const ProgramEnded& ended) {
      outcome.kind = RunOutcome::Kind::kEnded;
      outcome.status = ended.status;
      return outcome;
    } catch (const HandedOver& handed) {
      outcome.kind = RunOutcome::Kind::kHandedOver;
      outcome.program = handed.program;
      return outcome;
    } catch (const console::ProgramWaiting&) {
      outcome.kind = RunOutcome::Kind::kWaiting;
      return outcome;
    } catch (const console::ConsoleClosed& closed) {
      try {
        program->SaveOnHangUp();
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
