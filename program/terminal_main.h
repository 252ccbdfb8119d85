#pragma once

#include <functional>

#include "program/run_program.h"
#include "program/settings.h"

namespace program {

// The exit status of a program started in a course folder that someone else may change (as the
// launcher's for such a folder).
inline constexpr int kUntrustedFolderStatus = 5;
// The exit status when the course's programs have gone from under a running session (as the
// launcher's for a course that is not installed).
inline constexpr int kCourseGoneStatus = 4;

// The whole life of a program on the student's terminal: refuses a current folder that anyone
// but the student or root may change (see folder_trust.h), sets the terminal up, runs the
// program (restarting it when it restarts itself), and on every way out leaves the terminal as
// the course found it. A hand-over replaces the process and so never returns here. Returns the
// exit status for main.
// The exit status when there is no terminal, or TERM names one the course cannot use (the
// launcher's status for no terminal, which it passes on by exec).
inline constexpr int kNoUsableTerminal = 3;

// `before_screen`, where given, runs once the folder has been found safe and before the terminal
// is taken: for what a program reads or tells before its first screen.
int RunOnTerminal(const FrameSettings& settings, const ProgramFactory& make_program,
                  const std::function<void()>& before_screen = {});

}  // namespace program
