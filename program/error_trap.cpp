#include "program/error_trap.h"

#include <functional>
#include <utility>

#include "console/console.h"
#include "program/frame.h"
#include "program/idioms.h"
#include "program/menu_screen.h"

namespace program {

void ErrorTrap::ShowTheScreen() {
  frame_.console().Flush();
}

void ErrorTrap::CheckForStop() {
  frame_.console().CheckForStop();
}

void ErrorTrap::Raise(int number) {
  Report(number);
  // A drive that is not ready cannot be retried here: treat it as final.
  ReportAndEnd(number);
}

void ErrorTrap::Tell(int number) {
  ShowErrorAndWait(number);
  frame_.console().ClearScreen();
}

void ErrorTrap::Report(int number) {
  if (number == error::kNotReady) {
    ReportNotReady();
  } else {
    ReportAndEnd(number);
  }
}

void ErrorTrap::ReportNotReady() {
  auto& c = frame_.console();
  c.ClearScreen();
  c.Locate(12, 26);
  c.PrintLine("Disk Not Ready");
  AwaitAcknowledge();
  c.ClearScreen();
}

namespace {

// While a failed write waits to be tried again, leaving from the quit prompt must not write
// the file once more: it tells the student that the answers were not saved instead.
class LeaveWithoutWriting {
 public:
  explicit LeaveWithoutWriting(Frame& frame) : frame_(frame), kept_(frame.leave_action()) {
    frame.set_leave_action([&frame] { TellNotSaved(frame); });
  }
  ~LeaveWithoutWriting() { frame_.set_leave_action(std::move(kept_)); }
  LeaveWithoutWriting(const LeaveWithoutWriting&) = delete;
  LeaveWithoutWriting& operator=(const LeaveWithoutWriting&) = delete;

 private:
  static void TellNotSaved(Frame& frame) {
    auto& c = frame.console();
    c.ClearScreen();
    c.Locate(12, 20);
    c.PrintLine("Your answers were not saved.");
    frame.idioms().ContinuePrompt();
    // Any key goes on, Esc too: the student has already chosen to leave.
    WaitForKey(c);
  }

  Frame& frame_;
  std::function<void()> kept_;
};

}  // namespace

void ErrorTrap::ReportWriteFailure(int number) {
  LeaveWithoutWriting leaving(frame_);
  if (number == error::kNotReady) {
    ReportNotReady();
    return;
  }
  ShowErrorAndWait(number);
  frame_.console().ClearScreen();
}

void ErrorTrap::ReportAndEnd(int number) {
  ShowErrorAndWait(number);
  frame_.console().ClearScreen();
  frame_.EndProgram(1);
}

void ErrorTrap::ShowErrorAndWait(int number) {
  auto& c = frame_.console();
  const ErrorScreen& screen = frame_.settings().error_screen;
  if (screen.starts_blank) c.ClearScreen();
  c.Locate(12, 12);
  if (screen.spaced_number) {
    c.Print(kTenBlanks, "Error", kTenBlanks, kTenBlanks, console::Num{number});
  } else {
    c.Print("Error", console::Num{number});
  }
  AwaitAcknowledge();
}

void ErrorTrap::AwaitAcknowledge() {
  auto& idioms = frame_.idioms();
  if (frame_.settings().error_screen.continue_prompt) {
    idioms.ContinuePrompt();
    idioms.WaitKeyOrQuit();
  } else {
    idioms.RuleLine();
    idioms.PlainContinueWait();
  }
}

}  // namespace program
