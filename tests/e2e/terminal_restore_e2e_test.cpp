// The course leaves the student's terminal as it found it, whichever way it ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/menu_screens.h"
#include "tests/e2e/recorded_run.h"

namespace e2e {
namespace {

using namespace menu_screens;

TEST(TerminalRestoreE2eTest, EscInTheMainMenuEndsTheCourseWithStatusZeroAndTheTerminalAsBefore) {
  CourseSandbox sandbox({"ZORIN", "MARSO"});
  RecordedRun run(sandbox, "ZORIN");
  ASSERT_TRUE(WaitForMainMenu(run.session()));
  run.session().Send("\x1b");
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(run.ProgramStatus(), 0);
  ASSERT_FALSE(run.SettingsBefore().empty());
  EXPECT_EQ(run.SettingsAfter(), run.SettingsBefore());
  EXPECT_FALSE(run.session().screen().alternate_screen());
  EXPECT_TRUE(run.session().screen().cursor_visible());
}

TEST(TerminalRestoreE2eTest, AChainOfHandOversEndsWithTheTerminalAsBefore) {
  CourseSandbox sandbox({"ZORIN", "MARSO"});
  RecordedRun run(sandbox, "ZORIN");
  PtySession& s = run.session();
  ASSERT_TRUE(WaitForMainMenu(s));
  for (int round = 0; round < 2; ++round) {
    s.Send("c");
    ASSERT_TRUE(WaitForSectionMenu(s)) << "round " << round;
    s.Send("\x1b");
    ASSERT_TRUE(WaitForMainMenu(s)) << "round " << round;
  }
  s.Send("\x1b");
  ASSERT_TRUE(run.WaitForEnd());
  EXPECT_EQ(run.ProgramStatus(), 0);
  EXPECT_EQ(run.SettingsAfter(), run.SettingsBefore());
  EXPECT_TRUE(s.screen().cursor_visible());
}

TEST(TerminalRestoreE2eTest, AStopSignalAfterAHandOverEndsWithTheTerminalAsBefore) {
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(std::string("signal ") + std::to_string(signal_number));
    CourseSandbox sandbox({"ZORIN", "MARSO"});
    RecordedRun run(sandbox, "ZORIN");
    ASSERT_TRUE(WaitForMainMenu(run.session()));
    run.session().Send("c");
    ASSERT_TRUE(WaitForSectionMenu(run.session()));
    ASSERT_TRUE(run.SignalProgram(signal_number));
    ASSERT_TRUE(run.WaitForEnd());
    ASSERT_TRUE(run.ProgramStatus().has_value());
    EXPECT_EQ(run.SettingsAfter(), run.SettingsBefore());
    EXPECT_FALSE(run.session().screen().alternate_screen());
    EXPECT_TRUE(run.session().screen().cursor_visible());
  }
}

}  // namespace
}  // namespace e2e
