// The sat-course command run for real: its options, its messages and its exit statuses, on a
// pseudo-terminal where the course needs one and without a terminal where it must do without.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "launcher/exit_status.h"
#include "launcher/session_lock.h"
#include "program/testing/file_bytes.h"
#include "program/testing/program_harness.h"
#include "program/testing/run_command.h"
#include "program/testing/student_process.h"
#include "tests/e2e/course_sandbox.h"
#include "tests/e2e/menu_screens.h"
#include "tests/e2e/pty_session.h"

namespace launcher {
namespace {
namespace fs = std::filesystem;

using program::test_support::FileBytes;

// To question 1 of a timed run of the diagnostic test, from the main menu.
testing::AssertionResult ToTheFirstQuestion(e2e::PtySession& s) {
  s.Send("a");
  if (auto r = s.WaitForText(5, 25, "[A]   Take test"); !r) return r;
  s.Send("a");
  if (auto r = s.WaitForText(4, 16, "[A] Testing Mode (timed)"); !r) return r;
  s.Send("a");
  // The section's opening pages, a key each.
  for (int page = 0; page < 10 && !s.WaitForText(1, 21, "QUESTION 1 ", e2e::Duration(300));
       ++page) {
    // The question has not come up within the short wait, so an opening page must be showing.
    // Waiting for its prompt before the key keeps a stray space from reaching the question.
    if (auto r = s.WaitForTextAnywhere("Hit any key to continue"); !r) return r;
    s.Send(" ");
  }
  // The loop also ends after ten pages without a question, so this last wait decides the result.
  return s.WaitForText(1, 21, "QUESTION 1 ");
}

// Gives each test a scratch folder of its own with a home folder in it, and the paths of the built
// launcher and the source tree's course. The launcher runs as a separate process, so a test sees
// only its output, its exit status and the files it leaves.
class LauncherCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(home); }

  // The launcher on a pseudo-terminal wide enough that no message wraps, with HOME set.
  std::unique_ptr<e2e::PtySession> StartOnTerminal(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{launcher_path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    e2e::PtyOptions options = e2e::PtyOptions::Sized(24, 300);
    // Set for each run so that the outcome does not depend on what the tester's own environment
    // holds for these variables.
    options.env = {{"HOME", home}, {"SAT_COURSE_DATA", ""}, {"XDG_DATA_HOME", ""}};
    return std::make_unique<e2e::PtySession>(e2e::Command{argv}, scratch.path(), options);
  }

  // Declared before home, whose initializer uses it: members are initialized in the order of their
  // declaration.
  program::test_support::TemporaryDirectory scratch;
  const std::string home = scratch.path() + "/home";
  const std::string launcher_path = e2e::CourseBinDir() + "/sat-course";
  const std::string course = e2e::CourseSourceDir() + "/course";
  // The folder above the built programs. The launcher looks for share/sat-course/course below it,
  // so the message about a missing course names it.
  const std::string build = fs::path(e2e::CourseBinDir()).parent_path().string();
};

// Every case ends before the launcher makes the student's folder, which the check for data at the
// end of each round confirms.
TEST_F(LauncherCommandTest, WithoutATerminal) {
  // A copy of the launcher with no programs around it.
  const std::string lonely = scratch.path() + "/bin/sat-course";
  fs::create_directory(scratch.path() + "/bin");
  // A real copy, since a link would not do: /proc/self/exe names the file behind a link, and the
  // launcher would find the programs of the build tree after all.
  fs::copy_file(launcher_path, lonely);
  const std::string data = scratch.path() + "/data";

  struct Case {
    std::vector<std::string> argv;
    int status;
    std::string output;  // the whole output, or its start for --help
  };
  // The cases follow the order of the checks in RunLauncher: options, programs, course files,
  // terminal. In the last one --no-start alone would need no terminal, but --reset without --yes
  // has a question to ask, so the run still stops with kNoTerminal.
  const Case cases[] = {
      {{launcher_path, "--help"},
       exit_status::kDone,
       "Usage: sat-course [--data DIR] [--course DIR] [--reset [--yes]] [--no-start]\n"},
      {{launcher_path, "--version", "--data", data},
       exit_status::kDone,
       "sat-course " COURSE_VERSION "\n"},
      {{launcher_path, "--bogus"},
       exit_status::kUsage,
       "sat-course: unknown option '--bogus'\nTry 'sat-course --help' for more.\n"},
      {{launcher_path, "--data"},
       exit_status::kUsage,
       "sat-course: --data needs a folder\nTry 'sat-course --help' for more.\n"},
      {{launcher_path, "here"},
       exit_status::kUsage,
       "sat-course: unexpected argument 'here'\nTry 'sat-course --help' for more.\n"},
      {{lonely},
       exit_status::kNotInstalled,
       "sat-course: the course's programs are not installed: no ZORIN in " + scratch.path() +
           "/libexec/sat-course or " + scratch.path() + "/bin\n"},
      {{launcher_path},
       exit_status::kNotInstalled,
       "sat-course: no installed course in " + build +
           "/share/sat-course/course; name one with --course DIR\n"},
      {{launcher_path, "--course", scratch.path() + "/none"},
       exit_status::kNotInstalled,
       "sat-course: no course folder " + scratch.path() + "/none\n"},
      {{launcher_path, "--course", course, "--data", data},
       exit_status::kNoTerminal,
       "sat-course: the course runs on a terminal, and there is none here (standard input and "
       "output are no terminal, and there is no controlling terminal); start it in a terminal "
       "(over SSH: ssh -t)\n"},
      {{launcher_path, "--course", course, "--data", data, "--reset", "--no-start"},
       exit_status::kNoTerminal,
       "sat-course: the course runs on a terminal, and there is none here (standard input and "
       "output are no terminal, and there is no controlling terminal); --yes resets without "
       "asking\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.argv));
    const program::test_support::CommandResult finished = program::test_support::RunCommand(
        c.argv, {.env = {{"HOME", home}, {"SAT_COURSE_DATA", ""}, {"XDG_DATA_HOME", ""}},
                 .error_with_output = true});
    EXPECT_EQ(finished.status, c.status);
    // Only as many characters as the case expects are compared, which lets --help go on with text
    // that is not repeated here. Output shorter than expected still fails, because substr then
    // gives the shorter text.
    EXPECT_EQ(finished.out.substr(0, c.output.size()), c.output);
    EXPECT_FALSE(fs::exists(data)) << "a course folder was made";
  }
}

// Runs the cases one after another on the same data folder. The answers in T1B must survive every
// case but the last, so the reset that is confirmed has to stay at the end of the table.
TEST_F(LauncherCommandTest, OnATerminal) {
  const std::string file = scratch.path() + "/file";
  std::ofstream(file) << "not a folder";
  const std::string data = scratch.path() + "/data";
  fs::create_directory(data);
  const std::string answers = "A\r\nB\r\n";
  std::ofstream(data + "/T1B", std::ios::binary) << answers;
  const std::string busy = scratch.path() + "/busy";
  fs::create_directory(busy);
  // The test process itself holds this lock until the test ends, which is why the message for the
  // busy folder is expected to carry this process's number and host name.
  const SessionLock held = SessionLock::Take(busy);
  ASSERT_EQ(held.outcome(), SessionLock::Outcome::kTaken);
  // Zeroed, and filled to one byte less than its size, so the name ends in a null byte even if
  // gethostname cuts it.
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);

  using Respond = std::function<void(e2e::PtySession&)>;
  const Respond nothing = [](e2e::PtySession&) {};
  // An ASSERT that fails in one of these lambdas leaves only the lambda. The loop then goes on to
  // wait for the exit, where a session that is still running fails the test.
  const Respond leave_main_menu = [](e2e::PtySession& s) {
    ASSERT_TRUE(e2e::menu_screens::WaitForMainMenu(s));
    s.Send("\x1b");
  };
  const std::string reset_question =
      "Erase the answers kept in " + data + " and start the course afresh? [y/N] ";
  // Builds the reply to the reset question. It waits for the whole question first, so that the key
  // presses answer that question and nothing earlier; reset_question is held by reference and
  // outlives the cases.
  const auto answer_reset = [&](const char* answer) {
    return [&reset_question, answer](e2e::PtySession& s) {
      ASSERT_TRUE(s.WaitForTextAnywhere(reset_question));
      s.Send(answer);
    };
  };
  struct Case {
    std::vector<std::string> arguments;
    Respond respond;
    bool starts_course;  // and the student leaves it from the main menu
    int status;
    std::string message;  // on the screen
    std::string t1b;      // what data/T1B holds afterwards
  };
  // The /proc/self case compares only the start of the message, because the real path goes on with
  // the launcher's process number. The declined reset is tried twice: once for the question with
  // the typed n after it, once for the closing message. The accepted one has no message to look
  // for, since the course has drawn on the screen by then.
  const Case cases[] = {
      {{"--course", course, "--data", file + "/below"},
       nothing,
       false,
       exit_status::kFolder,
       "sat-course: cannot make the course folder: " + file + " is not a folder",
       answers},
      {{"--course", course, "--data", "/proc/self"},
       nothing,
       false,
       exit_status::kFolder,
       "sat-course: cannot write /proc/",  // the folder's real path
       answers},
      {{"--course", course, "--data", busy},
       nothing,
       false,
       exit_status::kInUse,
       "sat-course: the course folder " + busy + " is in use by another session (process " +
           std::to_string(::getpid()) + " on " + host +
           "). Leave the course there first; only one session at a time can keep answers in "
           "one folder.",
       answers},
      {{"--course", course, "--data", data, "--reset"},
       answer_reset("n\r"),
       false,
       exit_status::kDone,
       reset_question + "n",
       answers},
      {{"--course", course, "--data", data, "--reset"},
       answer_reset("no\r"),
       false,
       exit_status::kDone,
       "Nothing was erased.",
       answers},
      {{"--course", course, "--data=" + data, "--reset"},
       answer_reset("Y\r"),
       true,
       exit_status::kDone,
       "",
       FileBytes(course + "/T1B")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    auto s = StartOnTerminal(c.arguments);
    c.respond(*s);
    if (c.starts_course) leave_main_menu(*s);
    // Stops the whole test when the launcher or the course hangs, because the later cases use the
    // same data folder and would find it locked.
    ASSERT_TRUE(s->WaitForExit());
    EXPECT_EQ(s->exit_status(), c.status);
    if (!c.message.empty()) {
      EXPECT_TRUE(s->WaitForTextAnywhere(c.message));
    }
    EXPECT_EQ(FileBytes(data + "/T1B"), c.t1b);
    // The launcher must stop at the lock, before it copies course files; a T1B here would mean
    // that it wrote into a folder another session was using.
    EXPECT_FALSE(fs::exists(busy + "/T1B")) << "a folder in use was changed";
  }
  // A declined reset returns before the refresh, and the other refusals come earlier still, so
  // only the last case can have brought this file in.
  EXPECT_TRUE(fs::exists(data + "/VELKB0")) << "the course did not come in after the reset";
}

// Checks both ways to run without a question: --no-start alone keeps the answers, while --reset
// --yes puts the course's own T1B in their place. Neither needs a terminal when --no-start is
// given, so RunCommand is enough for them.
TEST_F(LauncherCommandTest, ResetsFromAScriptWithoutAQuestionOrWithoutStarting) {
  const std::string data = scratch.path() + "/data";
  const std::string answers = "A\r\nB\r\n";
  // A reset erases the answers and the refresh that follows copies the course's file in, so the
  // fresh state is the shipped T1B byte for byte.
  const std::string fresh = FileBytes(course + "/T1B");
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
    std::string t1b;  // afterwards
  };
  const Case cases[] = {
      {{"--no-start"}, "The course folder " + data + " is ready.\n", answers},
      {{"--reset", "--yes", "--no-start"},
       "The course folder " + data + " is ready, with fresh answers files.\n",
       fresh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    // In the second round the folder is already there, which create_directory accepts. The old
    // answers are then written again, so each case starts from the same T1B.
    fs::create_directory(data);
    std::ofstream(data + "/T1B", std::ios::binary) << answers;
    std::vector<std::string> argv{launcher_path, "--course", course, "--data", data};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const program::test_support::CommandResult finished =
        program::test_support::RunCommand(argv, {.env = {{"HOME", home}}});
    EXPECT_EQ(finished.status, exit_status::kDone) << finished.err;
    EXPECT_EQ(finished.out, c.output);
    EXPECT_EQ(FileBytes(data + "/T1B"), c.t1b);
    EXPECT_EQ(FileBytes(data + "/VELKB0"), FileBytes(course + "/VELKB0"));
  }

  // On a terminal, --yes starts the course afresh at once.
  std::ofstream(data + "/T1B", std::ios::binary) << answers;
  auto s = StartOnTerminal({"--course", course, "--data", data, "--reset", "--yes"});
  ASSERT_TRUE(e2e::menu_screens::WaitForMainMenu(*s));
  // The question would come before the course starts, so once the main menu is up, its absence
  // from the output shows that it was not asked.
  EXPECT_EQ(s->output().find("Erase the answers"), std::string::npos);
  s->Send("\x1b");
  ASSERT_TRUE(s->WaitForExit());
  EXPECT_EQ(s->exit_status(), exit_status::kDone);
  EXPECT_EQ(FileBytes(data + "/T1B"), fresh);
}

TEST_F(LauncherCommandTest, RunsOnTheTerminalItIsGivenWithoutAControllingOne) {
  // As `su - STUDENT -c sat-course` starts it: in a session of its own, which has no
  // controlling terminal, with the terminal on standard input and output.
  const std::string data = scratch.path() + "/data";
  e2e::PtyOptions options;
  options.env = {{"HOME", home}, {"SAT_COURSE_DATA", ""}, {"XDG_DATA_HOME", ""}};
  // With --wait, setsid stays until the launcher ends even when it has to fork to make the new
  // session. Without it setsid could exit at once, and the test would take that for the end of the
  // course.
  e2e::PtySession s(e2e::Command{{"/usr/bin/setsid", "--wait", launcher_path, "--course", course,
                                  "--data", data}},
                    scratch.path(), options);
  ASSERT_TRUE(e2e::menu_screens::WaitForMainMenu(s));
  ASSERT_TRUE(ToTheFirstQuestion(s));
  s.Send("d");
  // The prompt for the next question shows that the answer was taken in. Hanging up before it
  // could end the course with nothing to save.
  ASSERT_TRUE(s.WaitForText(24, 62, "Next question:"));
  // No hang-up signal reaches a session without a controlling terminal: the end of the
  // terminal itself ends the course, the answer saved, and frees the folder.
  s.Hang();
  bool freed = false;
  // Taking the lock works only after the course has let it go, so success is the sign that the
  // course has ended. With 1000 tries and 10 ms between them the test allows at least about ten
  // seconds.
  for (int tries = 0; tries < 1000 && !freed; ++tries) {
    freed = SessionLock::Take(data).outcome() == SessionLock::Outcome::kTaken;
    if (!freed) ::usleep(10000);
  }
  EXPECT_TRUE(freed) << "the course still runs after its terminal has gone";
  // Question 1 has the first line of the file, and the key d is kept there as a capital D. The
  // file is read after the wait for the lock, when the course is no longer writing it.
  EXPECT_TRUE(FileBytes(data + "/T1B").starts_with("D\r\n")) << FileBytes(data + "/T1B");
}

// Changes the installed programs while a question is on the screen, then leaves for the main menu,
// which makes the running program look for ZORIN. The answer given before must be on disk although
// the hand-over fails.
TEST_F(LauncherCommandTest, ACourseRemovedOrUpdatedUnderASessionIsSaidSoAtTheNextHandOver) {
  const std::vector<std::string> programs = {"sat-course", "ZORIN",  "VELKB",  "VELKA",
                                             "MARSO",      "MARSOV", "MARSOM", "MARSOT"};
  struct Case {
    const char* what;
    std::function<void(const std::string& bin)> change;
  };
  const Case cases[] = {
      {"removed", [](const std::string& bin) { fs::remove_all(bin); }},
      {"updated to a course without the main menu",
       [](const std::string& bin) {
         // The new file is written beside the old one and renamed over it. A running program keeps
         // its old file that way, whereas Linux refuses to open a running executable for writing.
         fs::copy_file(bin + "/VELKB", bin + "/VELKB.new");
         fs::rename(bin + "/VELKB.new", bin + "/VELKB");
         fs::remove(bin + "/ZORIN");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bin = scratch.path() + "/bin";
    const std::string data = scratch.path() + "/data";
    // Both folders go at the start of each round. A T1B left from the round before would already
    // begin with D and would hide a failure to save.
    fs::remove_all(bin);
    fs::remove_all(data);
    fs::create_directory(bin);
    for (const std::string& program : programs) {
      // The session runs from copies, so that removing or replacing programs cannot harm the build
      // tree. copy_file carries the permissions over, and the copies stay executable.
      fs::copy_file(e2e::CourseBinDir() + "/" + program, bin + "/" + program);
    }
    // At 300 columns the long closing message fits on one row; wrapped at the usual 80 it would
    // not be found as one text.
    e2e::PtyOptions options = e2e::PtyOptions::Sized(24, 300);
    options.env = {{"HOME", home}};
    e2e::PtySession s(e2e::Command{{bin + "/sat-course", "--course", course, "--data", data}},
                      scratch.path(), options);
    ASSERT_TRUE(e2e::menu_screens::WaitForMainMenu(s));
    ASSERT_TRUE(ToTheFirstQuestion(s));
    s.Send("d");
    ASSERT_TRUE(s.WaitForText(24, 62, "Next question:"));
    c.change(bin);
    // Leaving for the main menu saves the answers first, as always.
    s.Send("\x1b");
    ASSERT_TRUE(s.WaitForTextAnywhere("Quit to main menu [Y/N]?"));
    s.Send("y");
    ASSERT_TRUE(s.WaitForExit());
    // Written as a number because the status comes from the course's program, which has taken the
    // launcher's place. The value is the same as the launcher's kNotInstalled.
    EXPECT_EQ(s.exit_status(), 4);
    EXPECT_TRUE(s.WaitForTextAnywhere(
        "VELKB: the course was removed or updated while it ran (ZORIN is no longer in " + bin +
        "). Your answers are saved; start the course again with sat-course (once it is "
        "installed again)."));
    EXPECT_TRUE(FileBytes(data + "/T1B").starts_with("D\r\n"));
  }
}

// A folder made with exactly the mode given, whatever the umask.
std::string Folder(const std::string& path, mode_t mode) {
  fs::create_directory(path);
  // create_directory is subject to the umask: under 022 a folder meant to be 0777 would come out
  // as 0755, and a case about folders open to others would test nothing. chmod sets the mode
  // exactly, also on a folder that was there before.
  EXPECT_EQ(::chmod(path.c_str(), mode), 0) << path;
  return path;
}

// Gives the name to expect in a message about the owner, taken from the system's accounts so that
// the test does not depend on how they are named. A user without an account gives, for example,
// "number 1".
std::string UserNameOf(uid_t uid) {
  const passwd* account = ::getpwuid(uid);
  return account != nullptr ? account->pw_name : "number " + std::to_string(uid);
}

// Another user's folder: the student's of the tests, when they run as root.
std::string OthersFolder(const std::string& path, mode_t mode) {
  Folder(path, mode);
  program::test_support::HandToStudent(path, mode);
  return path;
}

// A sticky folder /tmp under `base` with another user's link in it, /tmp/link, to an own folder
// /data.
std::string OthersLinkInStickyFolder(const std::string& base) {
  Folder(base + "/tmp", 01777);
  const std::string link = base + "/tmp/link";
  fs::create_directory_symlink(Folder(base + "/data", 0700), link);
  // lchown changes the owner of the link itself. chown would follow the link and hand over the
  // data folder, and the case would then be refused for the folder instead of the link.
  EXPECT_EQ(::lchown(link.c_str(), program::test_support::StudentUser().uid,
                     program::test_support::StudentUser().gid),
            0);
  return link;
}

// Each case builds a small tree of folders, runs the launcher on it with --no-start, and expects
// either the ready message or an exact refusal. A refusal must also leave no trace: no course
// file, no lock file and no folder made on the way.
TEST_F(LauncherCommandTest, RefusesACourseFolderThatSomeoneElseMayChange) {
  const bool root = ::geteuid() == 0;
  const std::string fix = "make it writable by you alone with 'chmod go-w ";
  struct Case {
    std::string what;
    bool needs_root;  // to make a folder of another user
    // Makes what the case needs under `base` (the tests' own, mode 0700) and gives the --data
    // argument, or nothing for the default folder under `base`/home.
    std::function<std::optional<std::string>(const std::string& base)> make;
    // The message after "sat-course: ", the real folder put in for "@"; empty: accepted.
    std::string refusal;
    std::string real = "data";  // where the course folder really is, below `base`
    // A folder below `base` that a refusal must not have made (on the way to a missing course
    // folder); empty for none.
    std::string not_made = "";
  };
  // Cases that differ in one point stand for one rule each: write permission for all or for the
  // group, on the folder or above it; the sticky bit, which makes an open folder acceptable; the
  // owner of a folder; the owner of a link. In the texts "^" stands for the case's base folder.
  const Case cases[] = {
      {"an own folder", false, [](const std::string& b) { return Folder(b + "/data", 0700); }, ""},
      {"an own folder that others may write", false,
       [](const std::string& b) { return Folder(b + "/data", 0777); },
       "the course folder @ may be written by others (mode 0777); " + fix + "@'"},
      {"an own folder that its group may write", false,
       [](const std::string& b) { return Folder(b + "/data", 0770); },
       "the course folder @ may be written by others (mode 0770); " + fix + "@'"},
      {"a folder above that others may write", false,
       [](const std::string& b) {
         // The course folder itself is private here, but whoever can write to the folder above
         // could rename it away and put another in its place.
         Folder(b + "/open", 0777);
         return Folder(b + "/open/data", 0700);
       },
       "the folder ^/open above the course folder @ may be written by others (mode 0777); " + fix +
           "^/open'",
       "open/data"},
      {"a home folder that others may write, for the default folder", false,
       [](const std::string& b) -> std::optional<std::string> {
         // The home folder already exists, so this only opens its mode. With no --data the
         // launcher takes its default folder below home, and it must refuse before it makes
         // .local.
         Folder(b + "/home", 0777);
         return std::nullopt;
       },
       "the folder ^/home above the course folder @ may be written by others (mode 0777); " + fix +
           "^/home'",
       "home/.local/share/sat-course", "home/.local"},
      {"a missing folder below a folder that others may write", false,
       [](const std::string& b) {
         // Neither new nor data exists, so open is the nearest folder there is to judge. The
         // refusal has to come before new is made in it.
         Folder(b + "/open", 0777);
         return b + "/open/new/data";
       },
       "the folder ^/open above the course folder @ may be written by others (mode 0777); " + fix +
           "^/open'",
       "open/new/data", "open/new"},
      {"a missing folder through a link to a folder that others may write", false,
       [](const std::string& b) {
         // The path goes through the link, but the refusal has to name the real folder open, whose
         // mode is the problem, and the course folder as open/data.
         fs::create_directory_symlink(Folder(b + "/open", 0777), b + "/link");
         return b + "/link/data";
       },
       "the folder ^/open above the course folder @ may be written by others (mode 0777); " + fix +
           "^/open'",
       "open/data", "open/data"},
      {"a missing folder in a sticky folder", false,
       [](const std::string& b) {
         // In a sticky folder only the owner of an entry, the owner of the folder or root may
         // rename or remove it. The new folders cannot be swapped by other users, so they are made
         // although the mode is 01777.
         Folder(b + "/tmp", 01777);
         return b + "/tmp/new/data";
       },
       "", "tmp/new/data"},
      {"a sticky folder above that anyone may write", false,
       [](const std::string& b) {
         Folder(b + "/tmp", 01777);
         return Folder(b + "/tmp/data", 0700);
       },
       "", "tmp/data"},
      {"a link in a sticky folder to an own folder", false,
       [](const std::string& b) {
         // The link belongs to the user who runs the launcher, so it is accepted, and the folder
         // is then named by its real path. With another owner the same layout is refused further
         // down.
         Folder(b + "/tmp", 01777);
         fs::create_directory_symlink(Folder(b + "/data", 0700), b + "/tmp/link");
         return b + "/tmp/link";
       },
       ""},
      {"another user's folder", true,
       [](const std::string& b) { return OthersFolder(b + "/data", 0700); },
       "the course folder @ belongs to user nobody, who could change your course files there; "
       "use a course folder of your own"},
      {"a link to another user's folder", true,
       [](const std::string& b) {
         // Mode 0755 gives write permission to the owner alone, so this refusal can come only from
         // who the owner is, found through the link.
         fs::create_directory_symlink(OthersFolder(b + "/data", 0755), b + "/link");
         return b + "/link";
       },
       "the course folder @ belongs to user nobody, who could change your course files there; "
       "use a course folder of your own"},
      {"a default folder linked to another user's folder", true,
       [](const std::string& b) -> std::optional<std::string> {
         // The link stands exactly where the default folder would be, so the check has to follow
         // it even when no folder was named on the command line.
         fs::create_directories(b + "/home/.local/share");
         fs::create_directory_symlink(OthersFolder(b + "/data", 0755),
                                      b + "/home/.local/share/sat-course");
         return std::nullopt;
       },
       "the course folder @ belongs to user nobody, who could change your course files there; "
       "use a course folder of your own"},
      {"a folder above of another user", true,
       [](const std::string& b) {
         // The data folder in it is private and the user's own, yet the owner of theirs could
         // replace it. Ownership therefore counts for the folders above as well.
         OthersFolder(b + "/theirs", 0755);
         return Folder(b + "/theirs/data", 0700);
       },
       "the folder ^/theirs above the course folder @ belongs to user nobody, who could change "
       "your course files there; use a course folder of your own",
       "theirs/data"},
      {"a link of another user in a sticky folder to an own folder", true,
       [](const std::string& b) { return OthersLinkInStickyFolder(b); },
       "the link ^/tmp/link on the way to the course folder ^/tmp/link belongs to user nobody, "
       "who could point it elsewhere; use a course folder of your own"},
      {"a missing folder below a link of another user", true,
       [](const std::string& b) { return OthersLinkInStickyFolder(b) + "/new"; },
       "the link ^/tmp/link on the way to the course folder @ belongs to user nobody, who could "
       "point it elsewhere; use a course folder of your own",
       "data/new", "data/new"},
      {"a missing folder below a folder of another user", true,
       [](const std::string& b) {
         // Like the open folder with missing folders below it, but refused for its owner: theirs
         // has mode 0755, and new must not be made in it.
         OthersFolder(b + "/theirs", 0755);
         return b + "/theirs/new/data";
       },
       "the folder ^/theirs above the course folder @ belongs to user nobody, who could change "
       "your course files there; use a course folder of your own",
       "theirs/new/data", "theirs/new"},
  };
  // Numbers the base folders 1, 2, 3 and so on, so that no case sees what another one left behind.
  // Skipped cases use up no number.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_root && !root) {
      // Printed instead of using GTEST_SKIP, which would leave the whole test and drop the cases
      // that can run without root.
      std::printf("skipped without root (no folder of another user to be had): %s\n",
                  c.what.c_str());
      continue;
    }
    // Mode 0700 keeps the base folder from being the reason for a refusal, so the outcome depends
    // on what the case builds below it.
    const std::string base = Folder(scratch.path() + "/" + std::to_string(++n), 0700);
    // Made before the case's own step, which may then change its mode or put folders into it.
    fs::create_directory(base + "/home");
    const std::optional<std::string> data = c.make(base);
    const std::string real = base + "/" + c.real;
    std::vector<std::string> argv{launcher_path, "--course", course, "--no-start"};
    // A case that gives no folder runs without --data, which makes the launcher choose the default
    // one below HOME.
    if (data) argv.insert(argv.end(), {"--data", *data});
    const program::test_support::CommandResult finished = program::test_support::RunCommand(
        argv, {.env = {{"HOME", base + "/home"}, {"SAT_COURSE_DATA", ""}, {"XDG_DATA_HOME", ""}},
               .error_with_output = true});
    if (c.refusal.empty()) {
      EXPECT_EQ(finished.status, exit_status::kDone) << finished.out;
      EXPECT_EQ(finished.out, "The course folder " + real + " is ready.\n");
      EXPECT_TRUE(fs::exists(real + "/VELKB0"));
    } else {
      std::string refusal = c.refusal;
      // Puts the real paths in for the signs. In the fourth case "^/open" becomes the scratch path
      // with /4/open and "@" the same with /4/open/data. Each loop searches again from the start,
      // so it ends only if the inserted path does not hold the sign itself.
      for (std::size_t at; (at = refusal.find('@')) != std::string::npos;)
        refusal.replace(at, 1, real);
      for (std::size_t at; (at = refusal.find('^')) != std::string::npos;)
        refusal.replace(at, 1, base);
      EXPECT_EQ(finished.status, exit_status::kFolder);
      EXPECT_EQ(finished.out, "sat-course: " + refusal + "\n");
      EXPECT_FALSE(fs::exists(real + "/VELKB0")) << "a refused folder was written";
      // The lock file would be the first thing written into an accepted folder, so its absence
      // shows that the refusal came before the lock was tried.
      EXPECT_FALSE(fs::exists(real + "/.sat-course.lock")) << "a refused folder was written";
      if (!c.not_made.empty()) {
        EXPECT_FALSE(fs::exists(base + "/" + c.not_made)) << "a folder was made where refused";
      }
    }
  }

  // A name with control bytes in it is shown, never sent to the terminal as it is.
  const std::string odd = Folder(scratch.path() + "/\x1b]52;c;eA==\a", 0777);
  // The expected form spells out the two control bytes: the escape byte becomes the four
  // characters \x1b and the bell byte \x07, while the printable ones between them stay as they
  // are.
  const std::string shown = scratch.path() + "/\\x1b]52;c;eA==\\x07";
  const program::test_support::CommandResult finished = program::test_support::RunCommand(
      {launcher_path, "--course", course, "--data", odd, "--no-start"},
      {.env = {{"HOME", home}}, .error_with_output = true});
  EXPECT_EQ(finished.out, "sat-course: the course folder " + shown +
                              " may be written by others (mode 0777); " + fix + shown + "'\n");
}

// Puts things that are no plain files under the names of course files. The first start must end
// with a message about the folder, and once that is moved away the second must replace the other
// two with the course's files.
TEST_F(LauncherCommandTest, WhatTheStudentsFolderHoldsNeverMakesTheStartHangOrRunAway) {
  const std::string data = Folder(scratch.path() + "/data", 0700);
  // Opening a named pipe for reading waits until something writes to it, so a start that simply
  // opened this name to compare it would hang.
  ASSERT_EQ(::mkfifo((data + "/VELKB3").c_str(), 0600), 0);
  // /dev/zero has no end, so reading through this link until the end of the file would go on
  // without limit.
  fs::create_symlink("/dev/zero", data + "/VELKB4");
  // The folder has something in it, which stands for work of the student's that the launcher must
  // not delete to make room for its file.
  fs::create_directories(data + "/VELKB5/work");
  const std::vector<std::string> argv{launcher_path, "--course", course,
                                      "--data",      data,       "--no-start"};
  // The time limit turns a hang or an endless read into a failed check of finished, instead of
  // stopping the whole test run.
  const program::test_support::CommandOptions options{
      .env = {{"HOME", home}}, .time_limit = std::chrono::seconds(20), .error_with_output = true};
  program::test_support::CommandResult finished = program::test_support::RunCommand(argv, options);
  EXPECT_TRUE(finished.finished);
  EXPECT_EQ(finished.status, exit_status::kFolder);
  EXPECT_EQ(finished.out, "sat-course: " + data +
                              "/VELKB5 is a folder, where the course keeps a file of that name; "
                              "move it elsewhere and start again\n");
  // Does what the message asks for. The pipe and the link stay, so the second start has to deal
  // with both by itself.
  fs::rename(data + "/VELKB5", scratch.path() + "/moved");
  finished = program::test_support::RunCommand(argv, options);
  EXPECT_EQ(finished.status, exit_status::kDone) << finished.out;
  for (const char* name : {"VELKB3", "VELKB4", "VELKB5"}) {
    EXPECT_EQ(FileBytes(data + "/" + name), FileBytes(course + "/" + name)) << name;
  }
}

// Kills a first start at a random moment, then starts again and compares every file with the
// course. Whatever moment the kill hits, the next start must succeed, remove temporary files and
// leave no file cut short.
TEST_F(LauncherCommandTest, AStartKilledWhileItCopiesLeavesNothingHalfDoneAfterTheNext) {
  const std::string data = scratch.path() + "/data";
  const std::vector<std::string> argv{launcher_path, "--course", course,
                                      "--data",      data,       "--no-start"};
  std::vector<char*> arguments;
  // The pointers lead into the strings of argv, which must stay unchanged until the last round.
  // execv does not write to them, so casting the const away is harmless.
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  // A fixed seed gives the same delays in each run of the test. Where in the copying a kill lands
  // still depends on the speed of the machine.
  std::mt19937 random(20261225);
  // A first start copies for some tens of milliseconds, each file flushed to disk.
  std::uniform_int_distribution<int> delay_us(0, 40000);
  int killed_with_leftovers = 0;
  for (int round = 0; round < 60; ++round) {
    // Each round starts without the folder, so that all files have to be copied and the kill has a
    // chance to land in the middle.
    fs::remove_all(data);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::setenv("HOME", home.c_str(), 1);
      // Sends the child's ready message nowhere, since a start that finishes before the kill would
      // otherwise print into the test's output.
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::execv(launcher_path.c_str(), arguments.data());
      ::_exit(127);
    }
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    // Filled but not checked, because the child may have been killed or may have finished first.
    // Waiting for it matters: afterwards it can no longer write to the folder or hold its lock.
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto leftover = [&] {
      // A kill can come before the folder is made, and directory_iterator would throw on a missing
      // folder.
      if (!fs::exists(data)) return false;
      for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        // A "~" in a name marks a temporary file of the copying. The same test is used after the
        // second start, when none may be left.
        if (name.find('~') != std::string::npos) return true;
      }
      return false;
    };
    if (leftover()) ++killed_with_leftovers;
    const program::test_support::CommandResult finished =
        program::test_support::RunCommand(argv, {.env = {{"HOME", home}}});
    // Ends the test at the first start that fails, with the round in the message; the folder then
    // stays as the failure left it until the scratch folder goes.
    ASSERT_EQ(finished.status, exit_status::kDone) << "round " << round << ": " << finished.err;
    EXPECT_FALSE(leftover()) << "round " << round;
    for (const auto& entry : fs::directory_iterator(course)) {
      const std::string name = entry.path().filename().string();
      ASSERT_EQ(FileBytes(data + "/" + name), FileBytes(entry.path())) << "round " << round;
    }
  }
  // Reported and not checked, because the number depends on timing. A count of 0 means that no
  // kill in this run left a file to clean up.
  std::printf("%d of 60 kills left a temporary file for the next start\n", killed_with_leftovers);
}

TEST_F(LauncherCommandTest, AStudentMayUseFoldersOfRootButNotOfAnotherUser) {
  // Only root can give folders to other users and start the launcher as one of them.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run as a student among other users";
  // All in a folder of the student's, the launcher copied in so that the student can run it.
  const std::string base = scratch.path() + "/student";
  fs::create_directory(base);
  // The scratch folder is on the way to everything below, so the student has to be able to pass
  // through it, and its owner must be one the launcher accepts.
  program::test_support::HandToStudent(scratch.path(), 0755);
  program::test_support::HandToStudent(base, 0700);
  fs::create_directory(base + "/bin");
  // Two programs are enough: the launcher takes the installation as found when ZORIN is there, and
  // with --no-start it starts nothing.
  for (const char* program : {"sat-course", "ZORIN"}) {
    fs::copy_file(e2e::CourseBinDir() + "/" + program, base + "/bin/" + program);
  }
  // The checkout's course may lie in a folder the student cannot enter (a 0700 home).
  const std::string reachable_course = base + "/course";
  // Without the recursive option this copies the files directly in the course folder and leaves
  // out any folders below it.
  fs::copy(course, reachable_course);
  // Stays root's own, with the student's data folder inside. Root can change every folder anyway,
  // so a folder of root's above the course folder is no reason to refuse.
  const std::string roots = Folder(base + "/roots", 0755);
  program::test_support::HandToStudent(Folder(roots + "/data", 0700), 0700);
  const std::string daemons = Folder(base + "/daemons", 0755);
  ASSERT_EQ(::chown(daemons.c_str(), 1, 1), 0);  // the system's user "daemon"
  const std::string daemon_name = UserNameOf(1);
  struct Case {
    std::string data;
    int status;
    std::string output;
  };
  // Both folders have the same modes above them and differ in the owner: the first path passes
  // through a folder of root's and is accepted, the second ends in one of user 1 and is refused,
  // even though its mode 0755 keeps others from writing.
  const Case cases[] = {
      {roots + "/data", exit_status::kDone, "The course folder " + roots + "/data is ready.\n"},
      {daemons, exit_status::kFolder,
       "sat-course: the course folder " + daemons + " belongs to user " + daemon_name +
           ", who could change your course files there; use a course folder of your own\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    const program::test_support::CommandResult finished = program::test_support::RunCommand(
        {base + "/bin/sat-course", "--course", reachable_course, "--data", c.data, "--no-start"},
        {.env = {{"HOME", base}}, .as_student = true, .error_with_output = true});
    EXPECT_EQ(finished.status, c.status);
    EXPECT_EQ(finished.out, c.output);
  }
}

TEST_F(LauncherCommandTest, TheProgramsRefuseAFolderThatSomeoneElseMayChangeAsWell) {
  // The launcher is not the only way in: each program checks the folder it starts in.
  const std::string open = Folder(scratch.path() + "/open", 0777);
  std::vector<std::pair<std::string, std::string>> folders = {
      {open, "the course folder " + open +
                 " may be written by others (mode 0777); make it writable by you alone with "
                 "'chmod go-w " +
                 open + "'"}};
  // A folder of another user can be made only as root, so without root the programs are tested on
  // the open folder alone.
  if (::geteuid() == 0) {
    const std::string theirs = OthersFolder(scratch.path() + "/theirs", 0755);
    folders.emplace_back(theirs, "the course folder " + theirs +
                                     " belongs to user nobody, who could change your course files "
                                     "there; use a course folder of your own");
  }
  for (const auto& [folder, problem] : folders) {
    // All the programs that the launcher hands over to or that follow one another are tried, each
    // on every folder: 14 runs as root, 7 otherwise.
    for (const char* name : {"ZORIN", "VELKB", "VELKA", "MARSO", "MARSOV", "MARSOM", "MARSOT"}) {
      SCOPED_TRACE(folder + " " + name);
      // The shell gets the folder as $0 and the program as $1, so neither path needs quoting in
      // the script. If cd fails the program is not started, and exec puts it in the shell's place,
      // so the status is its own.
      const program::test_support::CommandResult finished = program::test_support::RunCommand(
          {"/bin/sh", "-c", "cd \"$0\" && exec \"$1\"", folder, e2e::CourseBinDir() + "/" + name},
          {.error_with_output = true});
      // The programs use the same number as the launcher's kFolder. They run here without a
      // terminal being set up, so the refusal has to come before they ask for one.
      EXPECT_EQ(finished.status, 5);
      // The wording is the launcher's, but the name in front is that of the program that refused.
      EXPECT_EQ(finished.out, std::string(name) + ": " + problem + "\n");
    }
  }
}

}  // namespace
}  // namespace launcher
