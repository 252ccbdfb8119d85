/*
 * Runs a program against the given console, files and launcher, and turns the way it stopped into
 * a RunOutcome a test can compare. RunBody wraps a plain function as a program for this, and the
 * file helpers prepare and inspect what it works on.
 */
#include "program/testing/program_harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace program::test_support {

TemporaryDirectory::TemporaryDirectory() {
  // mkdtemp replaces the X's in place, so it needs a writable string, which then holds the real
  // path.
  std::string pattern = (std::filesystem::temp_directory_path() / "course-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

RunOutcome RunUntilWaiting(console::Console& console, FileSystem& files, ProgramLauncher& launcher,
                           const FrameSettings& settings, const ProgramFactory& make_program) {
  // Counts factory calls; the first is the start itself, so three calls mean two restarts.
  int starts = 0;
  const ProgramFactory counted = [&](Frame& frame) {
    ++starts;
    return make_program(frame);
  };
  RunOutcome outcome;
  // A hand-over and a wait for a key arrive as exceptions, which unwind the program and end the
  // run. Other exceptions pass through to the test.
  try {
    const ProgramEnd end = RunProgram(console, files, launcher, settings, counted);
    outcome.kind =
        end.kind == ProgramEnd::Kind::kEnded ? RunOutcome::Kind::kEnded : RunOutcome::Kind::kClosed;
    outcome.status = end.status;
    outcome.signal = end.signal;
  } catch (const HandOverRecorded& hand_over) {
    outcome.kind = RunOutcome::Kind::kHandedOver;
    outcome.program = hand_over.program;
  } catch (const console::ProgramWaiting&) {
    outcome.kind = RunOutcome::Kind::kWaiting;
  }
  outcome.restarts = starts - 1;
  return outcome;
}

namespace {
class BodyProgram : public Program {
 public:
  BodyProgram(Frame& frame, std::function<void(Frame&)> body)
      : frame_(frame), body_(std::move(body)) {}
  void Run() override { body_(frame_); }

 private:
  Frame& frame_;
  std::function<void(Frame&)> body_;
};
}  // namespace

RunOutcome ProgramHarness::RunBody(const FrameSettings& settings,
                                   std::function<void(Frame&)> body) {
  // Each start gets its own copy of the body, so a restart does not see state the earlier copy
  // changed in itself.
  return Run(settings, [&](Frame& frame) { return std::make_unique<BodyProgram>(frame, body); });
}

void ProgramHarness::WriteFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string ProgramHarness::ReadFile(const std::string& name) const {
  // A missing file reads as empty; FileExists tells the two apart.
  std::ifstream in(PathOf(name), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ProgramHarness::FileExists(const std::string& name) const {
  return std::filesystem::exists(PathOf(name));
}

}  // namespace program::test_support
