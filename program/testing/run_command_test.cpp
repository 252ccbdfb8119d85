/*
 * Exercises RunCommand with real processes: a table of shell scripts covers output, status,
 * environment and descriptors, and separate tests cover a command that cannot start, one that
 * overruns its time, and runs as the student. The student tests take the expected ids from
 * StudentUser, so they fit both root and an ordinary user.
 */
#include "program/testing/run_command.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "program/testing/program_harness.h"
#include "program/testing/student_process.h"

namespace program::test_support {
namespace {

using std::chrono::seconds;

TEST(RunCommandTest, CollectsOutputAndStatus) {
  struct Case {
    std::string script;
    CommandOptions options;
    int status;
    std::string out;
    std::string err;
  };
  // `${HOME-none}` gives "none" only for an unset variable, not for an empty one, so it shows that
  // HOME was really removed. The `sleep 600` row would overrun its 30 seconds if RunCommand waited
  // for the pipes to close.
  const Case cases[] = {
      {"echo out; echo err >&2; exit 3", {}, 3, "out\n", "err\n"},
      {"echo a; echo b >&2; echo c", {.error_with_output = true}, 0, "a\nb\nc\n", ""},
      {"kill -TERM $$", {}, 128 + SIGTERM, "", ""},
      // Nothing on standard input, and no terminal to open.
      {"cat; if (: </dev/tty) 2>/dev/null; then echo tty; else echo no tty >&2; fi",
       {},
       0,
       "",
       "no tty\n"},
      {"echo \"$RUN_COMMAND_ADDED ${HOME-none}\"",
       {.env = {{"RUN_COMMAND_ADDED", "added"}, {"HOME", ""}}},
       0,
       "added none\n",
       ""},
      // Done when the command ends, though a helper it started still holds the pipes.
      {"sleep 600 & echo started", {.time_limit = seconds(30)}, 0, "started\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const CommandResult result = RunCommand({"sh", "-c", c.script}, c.options);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

TEST(RunCommandTest, ACommandThatCannotStartEndsWith127) {
  const CommandResult result = RunCommand({"/nonexistent/program"});
  // The fork succeeded and the child exited by itself after the failed exec, so this counts as
  // finished.
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(result.status, 127);
}

TEST(RunCommandTest, ACommandOverItsTimeIsKilled) {
  const CommandResult result =
      RunCommand({"sh", "-c", "echo begun; exec sleep 60"}, {.time_limit = seconds(1)});
  // `exec` makes the sleep the very process that is waited for, and what was written before the
  // kill must still be collected.
  EXPECT_FALSE(result.finished);
  EXPECT_EQ(result.status, 128 + SIGKILL);
  EXPECT_EQ(result.out, "begun\n");
}

TEST(RunCommandTest, AsTheStudentWithTheStudentsGroupOnly) {
  const Student student = StudentUser();
  const CommandResult result =
      RunCommand({"sh", "-c", "id -u; id -g; id -G"}, {.as_student = true});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string uid = std::to_string(student.uid);
  const std::string gid = std::to_string(student.gid);
  // Root's run clears the supplementary groups, so `id -G` prints the one gid. Another user keeps
  // their own groups, so only the first two lines are compared: for ids 1000 and 1000 that is 4 +
  // 4 + 2 newlines = 10 characters.
  if (::geteuid() == 0) {
    EXPECT_EQ(result.out, uid + "\n" + gid + "\n" + gid + "\n");
  } else {
    EXPECT_EQ(result.out.substr(0, uid.size() + gid.size() + 2), uid + "\n" + gid + "\n");
  }
}

TEST(RunCommandTest, AsTheStudentAProgramInAFolderOnlyItsOwnerMayEnterStillRuns) {
  const TemporaryDirectory closed;  // made 0700, as a checkout under `mktemp -d` lies
  const std::string program = closed.path() + "/id";
  std::filesystem::copy_file("/usr/bin/id", program);
  const CommandResult result = RunCommand({program, "-u"}, {.as_student = true});
  if (!result.not_run.empty()) GTEST_SKIP() << result.not_run;
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, std::to_string(StudentUser().uid) + "\n");
}

}  // namespace
}  // namespace program::test_support
