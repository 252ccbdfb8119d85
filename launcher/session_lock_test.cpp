#include "launcher/session_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "program/terminal/exec_launcher.h"
#include "program/testing/program_harness.h"

namespace launcher {
namespace {

using Outcome = SessionLock::Outcome;

// Waits until the lock of `folder` is held by someone else, or gives up after a few seconds.
bool HeldElsewhere(const std::string& folder) {
  for (int i = 0; i < 500; ++i) {
    if (SessionLock::Take(folder).outcome() == Outcome::kInUse) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// A child that takes the lock of `folder` and then becomes the program the course hands over
// to, by the course's own hand-over; the program waits a minute.
pid_t StartSessionThatHandsOver(const std::string& folder, const std::string& programs) {
  const pid_t child = ::fork();
  if (child == 0) {
    SessionLock lock = SessionLock::Take(folder);
    if (lock.outcome() != Outcome::kTaken) ::_exit(1);
    lock.HandOn();
    try {
      program::ExecLauncher(programs).Start("zorin");
    } catch (...) {
    }
    ::_exit(2);
  }
  return child;
}

TEST(SessionLockTest, OneSessionAtATimeAndAFreeFolderAfterwards) {
  program::testing::TemporaryDirectory folder;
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
  program::testing::TemporaryDirectory folder;
  program::testing::TemporaryDirectory programs;
  const std::string stand_in = programs.path() + "/ZORIN";
  std::ofstream(stand_in) << "#!/bin/sh\nexec sleep 60\n";
  ::chmod(stand_in.c_str(), 0755);

  const pid_t session = StartSessionThatHandsOver(folder.path(), programs.path());
  ASSERT_GT(session, 0);
  struct KillOnFailure {
    pid_t pid;
    ~KillOnFailure() {
      if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
    }
  } guard{session};
  ASSERT_TRUE(HeldElsewhere(folder.path())) << "the lock did not survive the hand-over";
  const SessionLock refused = SessionLock::Take(folder.path());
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
