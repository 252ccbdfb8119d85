// A terminal that goes away, or a signal to stop, during the diagnostic test.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "console/testing/test_console.h"
#include "program/testing/fault_injecting_file_system.h"
#include "velkb/testing/velkb_harness.h"

namespace velkb {
namespace {

using program::RunOutcome;
using test_support::VelkbHarness;

// Hangs up as soon as the program waits for a key that the test did not script.
class HangingUpTerminal : public console::TestConsole {
 public:
  console::KeyCode NextKey(double max_wait_seconds) override {
    if (!keys_left()) throw console::ConsoleClosed{SIGHUP};
    return TestConsole::NextKey(max_wait_seconds);
  }
};

RunOutcome RunUntilHangUp(VelkbHarness& h, const std::string& typed) {
  HangingUpTerminal terminal;
  terminal.Type(typed);
  return h.RunVelkbOn(terminal);
}

TEST(HangUpTest, AnswersOfARunAreWrittenAsTheQuitPromptWouldWriteThem) {
  const struct {
    const char* typed;
    const char* on_file;  // questions 1 to 3
  } cases[] = {
      {"aab\rc", "BC-"},    // Testing Mode: the current answers
      {"abaxn\rd", "AD-"},  // Learning Mode: the first answer of the visit, then one being tutored
  };
  for (const auto& c : cases) {
    VelkbHarness h;
    const RunOutcome outcome = RunUntilHangUp(h, c.typed);
    EXPECT_EQ(outcome.kind, RunOutcome::Kind::kClosed) << c.typed;
    EXPECT_EQ(outcome.signal, SIGHUP);
    EXPECT_EQ(h.AnswersOnFile().substr(0, 3), c.on_file) << c.typed;
  }
}

TEST(HangUpTest, NothingIsWrittenBeforeARunHasBegun) {
  VelkbHarness h;
  std::string before;  // not as this program would write it: blanks before every answer
  for (int q = 1; q <= 100; ++q) before += "  B\r\n";
  h.WriteFile("T1B", before);
  for (const char* typed : {"", "a"}) {
    EXPECT_EQ(RunUntilHangUp(h, typed).kind, RunOutcome::Kind::kClosed);
    EXPECT_EQ(h.ReadFile("T1B"), before) << typed;
  }
}

TEST(HangUpTest, FailedWriteKeepsTheOldFileAndStillEnds) {
  VelkbHarness h;
  const std::string before = h.ReadFile("T1B");
  h.files.Fail(program::FaultInjectingFileSystem::Operation::kClose, 61, 0, 1, "T1B");
  EXPECT_EQ(RunUntilHangUp(h, "aab").kind, RunOutcome::Kind::kClosed);
  EXPECT_EQ(h.ReadFile("T1B"), before);
}

}  // namespace
}  // namespace velkb
