#include "tests/e2e/pty_session.h"

#include <signal.h>

#include <stdexcept>

namespace e2e {

using Clock = std::chrono::steady_clock;

PtySession::PtySession(const std::string& program, const std::string& cwd, PtyOptions options)
    : screen_(options.rows, options.cols) {
  Start(Command{{program}}, cwd, options);
}

PtySession::PtySession(const Command& command, const std::string& cwd, PtyOptions options)
    : screen_(options.rows, options.cols) {
  Start(command, cwd, options);
}

void PtySession::Start(const Command& command, const std::string& cwd, const PtyOptions& options) {
  if (command.argv.empty()) throw std::invalid_argument("PtySession: empty command");
  pty::StartOptions start;
  start.argv = command.argv;
  start.directory = cwd;
  // The bell, as on a machine without a sound card; a test that listens asks for audio.
  pty::EnvironmentChanges changes = {{"COURSE_SOUND", "bell"}};
  changes.insert(changes.end(), options.env.begin(), options.env.end());
  start.environment = pty::PlainTerminalEnvironment(options.term, changes);
  start.rows = options.rows;
  start.cols = options.cols;
  start.job_control = options.job_control;
  keyboard_protocol_ = options.keyboard_protocol;
  child_ = std::make_unique<pty::PtyChild>(start);
  screen_.set_reply_sink([this](std::string_view bytes) { child_->Write(bytes); });
}

PtySession::~PtySession() = default;

void PtySession::Send(std::string_view bytes) {
  child_->Write(bytes);
}

void PtySession::PressKey(VTermKey key) {
  screen_.PressKey(key);
}

bool PtySession::Pump(Duration wait) {
  const std::string text = child_->Read(wait);
  if (!text.empty()) {
    // Its flags first, then libvterm's answer to the device-attributes query, fed below.
    if (keyboard_protocol_ && text.find("\x1b[?u") != std::string::npos) {
      child_->Write("\x1b[?0u");
    }
    screen_.Feed(text);
    output_ += text;
  }
  Reap();
  return !text.empty();
}

testing::AssertionResult PtySession::WaitForStop(Duration timeout) {
  const auto end = Clock::now() + timeout;
  while (Clock::now() < end) {
    if (child_->StopReported()) return testing::AssertionSuccess();
    Pump(Duration(10));
  }
  return testing::AssertionFailure() << "the program did not stop\n" << screen_.Dump();
}

void PtySession::Continue() {
  child_->Continue();
}

void PtySession::Reap() {
  if (const std::optional<int> status = child_->Reap()) status_ = pty::ShellStatus(*status);
}

testing::AssertionResult PtySession::WaitUntil(
    const std::function<bool(const TerminalScreen&)>& done, std::string_view what,
    Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (done(screen_)) return testing::AssertionSuccess();
    const auto now = Clock::now();
    // Once the program has gone and all it wrote is read, the screen cannot change any more.
    if (now >= deadline || (!running() && child_->output_closed())) break;
    Pump(std::min(Duration(20), std::chrono::duration_cast<Duration>(deadline - now)));
  }
  auto failure = testing::AssertionFailure();
  failure << (running() ? "timed out after " + std::to_string(timeout.count()) + " ms" : "gave up")
          << " waiting for " << what;
  if (!running()) failure << " (the program has ended with status " << *status_ << ")";
  return failure << "\n" << screen_.Dump();
}

testing::AssertionResult PtySession::WaitForText(int row, int col, std::string_view text,
                                                 Duration timeout) {
  const int length = static_cast<int>(text.size());
  return WaitUntil(
      [&](const TerminalScreen& s) {
        // The text is UTF-8 and at least as many bytes as cells: compare its length from a
        // cut of that many cells.
        return s.TextAt(row, col, length).compare(0, text.size(), text) == 0;
      },
      "\"" + std::string(text) + "\" at row " + std::to_string(row) + " column " +
          std::to_string(col),
      timeout);
}

testing::AssertionResult PtySession::WaitForTextAnywhere(std::string_view text, Duration timeout) {
  return WaitUntil([&](const TerminalScreen& s) { return s.Find(text).has_value(); },
                   "\"" + std::string(text) + "\" anywhere on the screen", timeout);
}

testing::AssertionResult PtySession::WaitForQuiet(Duration quiet, Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  auto last_output = Clock::now();
  while (Clock::now() < deadline) {
    if (Pump(Duration(10))) {
      last_output = Clock::now();
    } else if (Clock::now() - last_output >= quiet) {
      return testing::AssertionSuccess();
    }
  }
  return testing::AssertionFailure()
         << "the program kept writing for " << timeout.count() << " ms\n"
         << screen_.Dump();
}

testing::AssertionResult PtySession::WaitForExit(Duration timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (!running() && child_->output_closed()) return testing::AssertionSuccess();
    Pump(Duration(20));
    // Once the process is reaped, what it wrote is read to the end or until the terminal
    // stays silent: a leftover that holds the terminal open must not stall the test.
    if (!running() && !Pump(Duration(50))) return testing::AssertionSuccess();
  }
  return testing::AssertionFailure()
         << "the program was still running after " << timeout.count() << " ms\n"
         << screen_.Dump();
}

void PtySession::Signal(int signal_number) {
  if (running()) ::kill(child_->leader(), signal_number);
}

void PtySession::Hang() {
  child_->Hang();
}

}  // namespace e2e
