#include "program/error_trap.h"

#include "console/console.h"
#include "program/frame.h"
#include "program/idioms.h"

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

void ErrorTrap::Report(int number) {
  if (number == error::kNotReady) {
    ReportNotReady();
  } else {
    ReportAndEnd(number);
  }
}

void ErrorTrap::ReportNotReady() {
  auto& c = frame_.console();
  auto& idioms = frame_.idioms();
  c.ClearScreen();
  c.Locate(12, 26);
  c.PrintLine("Disk Not Ready");
  if (frame_.settings().family == Family::kTestEngine) {
    idioms.ContinuePrompt();
    idioms.WaitKeyOrQuit();
  } else {
    idioms.RuleLine();
    idioms.PlainContinueWait();
  }
  c.ClearScreen();
}

void ErrorTrap::ReportAndEnd(int number) {
  auto& c = frame_.console();
  auto& idioms = frame_.idioms();
  const Family family = frame_.settings().family;
  if (family != Family::kTestEngine) c.ClearScreen();
  c.Locate(12, 12);
  if (family == Family::kMenu) {
    c.Print("Error", console::Num{number});
  } else {
    c.Print(kTenBlanks, "Error", kTenBlanks, kTenBlanks, console::Num{number});
  }
  if (family == Family::kTestEngine) {
    idioms.ContinuePrompt();
    idioms.WaitKeyOrQuit();
  } else {
    idioms.RuleLine();
    idioms.PlainContinueWait();
  }
  c.ClearScreen();
  frame_.EndProgram(1);
}

}  // namespace program
