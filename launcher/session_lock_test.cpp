#include "launcher/session_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "program/terminal/exec_launcher.h"
#include "program/testing/program_harness.h"
#include "tests/pty/shell_programs.h"

namespace launcher {
namespace {

using Outcome = SessionLock::Outcome;

// A child that takes the lock of `folder` and then becomes the program the course hands over
// to, by the course's own hand-over; the program waits a minute. Returns once the child has
// taken the lock and the hand-over has replaced it (or it has ended): the pipe it reports on
// closes on exec.
pid_t StartSessionThatHandsOver(const std::string& folder, const std::string& programs) {
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    SessionLock lock = SessionLock::Take(folder);
    if (lock.outcome() != Outcome::kTaken) ::_exit(1);
    [[maybe_unused]] const ssize_t ignored = ::write(report[1], "L", 1);
    lock.HandOn();
    try {
      program::ExecLauncher(programs).Start("zorin");
    } catch (...) {
    }
    ::_exit(2);
  }
  ::close(report[1]);
  char byte;
  while (::read(report[0], &byte, 1) > 0) {
  }
  ::close(report[0]);
  return child;
}

TEST(SessionLockTest, OneSessionAtATimeAndAFreeFolderAfterwards) {
  program::test_support::TemporaryDirectory folder;
  {
    SessionLock first = SessionLock::Take(folder.path());
    ASSERT_EQ(first.outcome(), Outcome::kTaken) << first.detail();
    const SessionLock second = SessionLock::Take(folder.path());
    EXPECT_EQ(second.outcome(), Outcome::kInUse);
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    EXPECT_EQ(second.detail(), "process " + std::to_string(::getpid()) + " on " + host);
    EXPECT_GE(first.descriptor(), 3);
  }
  EXPECT_EQ(SessionLock::Take(folder.path()).outcome(), Outcome::kTaken)
      << "the lock goes with its holder";
}

TEST(SessionLockTest, TheProgramHandedOverToHoldsItUntilItIsKilled) {
  program::test_support::TemporaryDirectory folder;
  program::test_support::TemporaryDirectory programs;
  const std::string stand_in = programs.path() + "/ZORIN";
  pty::WriteShellProgram(stand_in, "exec sleep 60");

  const pid_t session = StartSessionThatHandsOver(folder.path(), programs.path());
  ASSERT_GT(session, 0);
  struct KillOnFailure {
    pid_t pid;
    ~KillOnFailure() {
      if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
    }
  } guard{session};
  const SessionLock refused = SessionLock::Take(folder.path());
  ASSERT_EQ(refused.outcome(), Outcome::kInUse) << "the lock did not survive the hand-over";
  EXPECT_EQ(refused.detail().rfind("process " + std::to_string(session) + " on ", 0), 0u)
      << refused.detail();

  ::kill(session, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(session, &status, 0), session);
  guard.pid = 0;
  ASSERT_TRUE(WIFSIGNALED(status)) << "the session ended by itself with " << status;
  // The lock file of the killed session is still there, and blocks nothing.
  EXPECT_TRUE(std::filesystem::exists(folder.path() + "/" + SessionLock::kFileName));
  EXPECT_EQ(SessionLock::Take(folder.path()).outcome(), Outcome::kTaken);
}

TEST(SessionLockTest, AFolderThatCannotBeWrittenIsAFailureNotAnotherSession) {
  const SessionLock lock = SessionLock::Take("/proc/self");
  EXPECT_EQ(lock.outcome(), Outcome::kFailed);
  EXPECT_EQ(lock.detail().rfind("cannot write /proc/self/.sat-course.lock: ", 0), 0u)
      << lock.detail();
}

}  // namespace
}  // namespace launcher
