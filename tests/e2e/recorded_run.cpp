/*
 * Starts a program under a recording shell and reads back, on demand, the files that shell writes
 * into the record directory. The session's own process is the shell, so the program's process id
 * has to come from the "pid" file; it is read once and kept for later signals. The other records
 * are read afresh at each call, so their content depends on how far the run has got.
 */
#include "tests/e2e/recorded_run.h"

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/pty/process_usage.h"
#include "tests/pty/shell_programs.h"

namespace e2e {

RecordedRun::RecordedRun(const CourseSandbox& sandbox, const std::string& program,
                         PtyOptions options)
    : record_dir_(sandbox.root() + "/record") {
  // The directory must be there before the session starts, as the shell writes into it.
  std::filesystem::create_directories(record_dir_);
  session_ = std::make_unique<PtySession>(
      Command{pty::RecordedCommand(record_dir_, sandbox.ProgramPath(program))}, sandbox.data_dir(),
      std::move(options));
}

testing::AssertionResult RecordedRun::WaitForProgramPid(Duration timeout) {
  const std::string path = record_dir_ + "/pid";
  auto found =
      session_->WaitUntil([&](const TerminalScreen&) { return std::filesystem::exists(path); },
                          "the program's process id", timeout);
  if (!found) return found;
  std::ifstream(path) >> program_pid_;
  return testing::AssertionSuccess();
}

testing::AssertionResult RecordedRun::SignalProgram(int signal_number) {
  if (program_pid_ < 0) {
    if (auto found = WaitForProgramPid(); !found) return found;
  }
  // Only a program that is still the shell's child: its number could have been given anew.
  if (pty::ParentOf(program_pid_) != session_->pid()) {
    return testing::AssertionFailure()
           << "the program (process " << program_pid_ << ") is no longer running\n"
           << session_->Dump();
  }
  ::kill(program_pid_, signal_number);
  return testing::AssertionSuccess();
}

testing::AssertionResult RecordedRun::WaitForEnd(Duration timeout) {
  return session_->WaitForExit(timeout);
}

std::optional<int> RecordedRun::ProgramStatus() const {
  // A missing or empty file reads as an empty string; the extraction then fails and gives nullopt,
  // not status 0.
  std::istringstream in(ReadRecord("status"));
  int status = 0;
  if (in >> status) return status;
  return std::nullopt;
}

std::string RecordedRun::ReadRecord(const std::string& name) const {
  std::ifstream in(record_dir_ + "/" + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace e2e
