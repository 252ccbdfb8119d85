#include "tests/e2e/recorded_run.h"

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace e2e {
namespace {

// $1 the folder for the records, $2 the program. The inner shell writes its own process id
// and then becomes the program.
constexpr const char* kScript = R"(
stty -g > "$1/before"
/bin/sh -c 'echo $$ > "$1/pid.part" && mv "$1/pid.part" "$1/pid" && exec "$2"' sh "$1" "$2"
echo $? > "$1/status"
stty -g > "$1/after"
)";

// The parent's process id from /proc, or -1 when the process is gone.
pid_t ParentOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  // "pid (name) state ppid ...": the name may hold blanks and parentheses.
  const size_t end_of_name = stat.rfind(')');
  if (end_of_name == std::string::npos) return -1;
  std::istringstream rest(stat.substr(end_of_name + 1));
  char state = 0;
  pid_t parent = -1;
  rest >> state >> parent;
  return parent;
}

}  // namespace

RecordedRun::RecordedRun(const CourseSandbox& sandbox, const std::string& program,
                         PtyOptions options)
    : record_dir_(sandbox.root() + "/record") {
  std::filesystem::create_directories(record_dir_);
  session_ = std::make_unique<PtySession>(
      Command{{"/bin/sh", "-c", kScript, "sh", record_dir_, sandbox.ProgramPath(program)}},
      sandbox.data_dir(), std::move(options));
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
  if (ParentOf(program_pid_) != session_->pid()) {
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
