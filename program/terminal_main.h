#pragma once

#include "program/run_program.h"
#include "program/settings.h"

namespace program {

// The whole life of a program on the student's terminal: sets the terminal up, runs the
// program (restarting it when it restarts itself), and on every way out leaves the terminal as
// the course found it. A hand-over replaces the process and so never returns here. Returns the
// exit status for main.
// The exit status when there is no terminal, or TERM names one the course cannot use (the
// launcher's status for no terminal, which it passes on by exec).
inline constexpr int kNoUsableTerminal = 3;

int RunOnTerminal(const FrameSettings& settings, const ProgramFactory& make_program);

}  // namespace program
