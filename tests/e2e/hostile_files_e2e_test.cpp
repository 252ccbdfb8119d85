// Answers files that are not files: the diagnostic test refuses them at once with the error
// that names them, and a stop signal at its error notice ends it quickly with the terminal as
// it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/pty_session.h"
#include "tests/e2e/recorded_run.h"
#include "tests/e2e/small_course.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// How long the process takes to be gone (its shell reaps it at once), or nullopt past a second.
std::optional<Clock::duration> TimeToEnd(pid_t pid, Clock::time_point since) {
  while (Clock::now() - since < std::chrono::seconds(1)) {
    if (::kill(pid, 0) != 0) return Clock::now() - since;
    ::usleep(200);
  }
  return std::nullopt;
}

TEST(HostileFilesE2eTest, AnAnswersFileThatIsNoFileIsRefusedAtOnceAndAStopSignalEndsTheNotice) {
  const struct {
    const char* kind;
    std::function<void(const std::string& path)> plant;
  } cases[] = {
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a link to /dev/zero",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CourseSandbox sandbox({"VELKB"});
    WriteSmallCourse(sandbox);
    const std::string answers = sandbox.data_dir() + "/T1B";
    std::filesystem::remove(answers);
    c.plant(answers);
    RecordedRun run(sandbox, "VELKB");
    PtySession& s = run.session();
    // The error line of the test programs: "Error" at column 22, the number from column 47.
    ASSERT_TRUE(s.WaitForText(12, 22, "Error"));
    ASSERT_TRUE(s.WaitForText(12, 47, " 64 "));
    ASSERT_TRUE(s.WaitForText(24, 16, "Hit any key to continue ... ..."));
    ASSERT_TRUE(run.WaitForProgramPid());
    const Clock::time_point signalled = Clock::now();
    ASSERT_TRUE(run.SignalProgram(SIGTERM));
    const auto took = TimeToEnd(run.program_pid(), signalled);
    ASSERT_TRUE(took.has_value()) << "still running a second after SIGTERM";
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(*took).count();
    EXPECT_LT(*took, std::chrono::milliseconds(100)) << us << " us";
    std::cout << c.kind << ": ended " << us << " us after SIGTERM\n";
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(run.SettingsAfter(), run.SettingsBefore());
    EXPECT_FALSE(s.screen().alternate_screen());
  }
}

}  // namespace
}  // namespace e2e
