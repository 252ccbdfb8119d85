#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/pty_session.h"

namespace e2e {

// Runs a program under a small shell inside the pseudo-terminal, as a student's shell would
// start the course. The shell writes down the terminal settings (stty -g) just before the
// program starts and just after it has ended, the program's process id and its exit status,
// so a test can tell whether the course left the terminal as it found it.
class RecordedRun {
 public:
  RecordedRun(const CourseSandbox& sandbox, const std::string& program, PtyOptions options = {});

  PtySession& session() { return *session_; }

  // The program's process id, once the shell has written it down. Hand-overs keep it: each
  // program takes the place of the one before.
  testing::AssertionResult WaitForProgramPid(Duration timeout = kDefaultTimeout);
  // Known once WaitForProgramPid has succeeded; -1 before.
  pid_t program_pid() const { return program_pid_; }
  // Sends a signal to the program, not to the shell around it.
  testing::AssertionResult SignalProgram(int signal_number);
  // Until the program has ended and the shell after it.
  testing::AssertionResult WaitForEnd(Duration timeout = kDefaultTimeout);

  std::string SettingsBefore() const { return ReadRecord("before"); }
  std::string SettingsAfter() const { return ReadRecord("after"); }
  // The exit status as the shell saw it (128 plus the signal number for a killed program).
  std::optional<int> ProgramStatus() const;

 private:
  std::string ReadRecord(const std::string& name) const;

  std::string record_dir_;
  std::unique_ptr<PtySession> session_;
  pid_t program_pid_ = -1;
};

}  // namespace e2e
