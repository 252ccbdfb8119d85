#pragma once

namespace launcher {

// The launcher's own exit statuses. Once the course has started, the status is the course's.
namespace exit_status {
inline constexpr int kDone = 0;          // --help, --version, a reset the student declined
inline constexpr int kUsage = 2;         // wrong options
inline constexpr int kNoTerminal = 3;    // no terminal to run the course on
inline constexpr int kNotInstalled = 4;  // the programs or the course files cannot be found
inline constexpr int kFolder = 5;        // the student's course folder cannot be made or written
inline constexpr int kInUse = 6;         // another session runs in the course folder
}  // namespace exit_status

}  // namespace launcher
