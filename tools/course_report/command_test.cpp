/*
 * Tests the whole command, mostly by calling RunCourseReport in the test's own process on class
 * folders made for the test, and checks the exit status, both streams and the files left behind.
 * CommandTest supplies the folders and Report captures a run. Where a folder or file must be
 * closed to the reader, the built program from COURSE_BIN_DIR is run as a student instead, since
 * root could read it all the same. Cases that need something owned by another user are skipped
 * without root. The last tests cover the account helpers and the scoring of kept records against
 * the current answers file.
 */
#include "tools/course_report/command.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "program/testing/file_bytes.h"
#include "program/testing/run_command.h"
#include "program/testing/student_process.h"
#include "tools/course_report/accounts.h"
#include "tools/course_report/course_folders.h"
#include "tools/course_report/report_sections.h"
#include "tools/course_report/testing/class_folders.h"

namespace course_report {
namespace {

using analysis::test_support::AnswersFixture;
using program::test_support::CommandResult;
using program::test_support::FileBytes;
using program::test_support::RunCommand;
namespace fs = std::filesystem;

// All that a run shows its caller, so that a failed check on the status can print the error text
// with it.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs as the user, and under the umask and limits, of the test process. The time is fixed at 0,
// so the HTML page's date does not change from run to run.
Outcome Report(const std::vector<std::string>& arguments) {
  std::ostringstream out, err;
  const int status = RunCourseReport(arguments, out, err, 0);
  return {status, out.str(), err.str()};
}

// A class folder holding a student with answers, one without a file, a plain file, and homes:
// one with a course folder, one without.
class CommandTest : public ::testing::Test {
 protected:
  // The folder name is what the report shows, so the tests look for "ann" and "ben" in its rows.
  void SetUp() override {
    good_ = folders_.Add("ann", AnswersFixture().Set(1, "D"));
    no_file_ = folders_.Add("ben", std::nullopt);
    plain_file_ = folders_.PathOf("notes.txt");
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before a test reads it.
    std::ofstream(plain_file_) << "x";
    folders_.Add("homes/cleo/" + std::string(kCourseFolderInHome), AnswersFixture());
    // dan shares a parent with cleo, so he is counted beside a real student. eve stands alone
    // under another parent, which gives homes that match but no student at all.
    fs::create_directories(folders_.PathOf("homes/dan"));
    fs::create_directories(folders_.PathOf("empty-homes/eve"));
  }
  // The star stays in the argument: no shell is involved, so the command itself has to expand the
  // pattern.
  std::string Homes(const std::string& under) const { return folders_.PathOf(under) + "/*"; }

  test_support::ClassFolders folders_;
  std::string good_, no_file_, plain_file_;
};

// Each row is one command line. The rows with good_ and a failing request show that ann is still
// reported although the status tells of the problem.
TEST_F(CommandTest, ExitStatusAndMessageForEveryKindOfRequest) {
  // A path that is never created.
  const std::string missing = folders_.PathOf("nobody-here");
  // Its parent folder does not exist, so writing fails for root as well, whom permissions would
  // not stop.
  const std::string unwritable = folders_.PathOf("no-such-folder/report.csv");
  const struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string in_err;  // empty: nothing on the error stream
    std::string in_out;
  } cases[] = {
      {{}, exit_status::kBadUsage, "no course folder given", ""},
      {{"--colour", good_}, exit_status::kBadUsage, "unknown option --colour", ""},
      {{good_, "--csv"}, exit_status::kBadUsage, "--csv needs a value", ""},
      {{"--homes=", good_}, exit_status::kBadUsage, "--homes needs a value", ""},
      {{"--help"}, exit_status::kDone, "", "usage: course-report"},
      {{good_}, exit_status::kDone, "", "ann "},
      {{"--", good_}, exit_status::kDone, "", "ann "},
      {{good_, no_file_}, exit_status::kUnscored, "", "Error 53: no answers file T1B"},
      {{missing}, exit_status::kNotFound, missing + ": not a folder", ""},
      {{plain_file_}, exit_status::kNotFound, plain_file_ + ": not a folder", ""},
      {{good_, missing}, exit_status::kNotFound, missing + ": not a folder", "ann "},
      {{"--homes", Homes("nothing")},
       exit_status::kNotFound,
       "no home folder matches '" + Homes("nothing") + "'",
       ""},
      {{"--homes", Homes("empty-homes")},
       exit_status::kNotFound,
       "none of the 1 home folders holds .local/share/sat-course",
       ""},
      {{"--homes", Homes("homes")},
       exit_status::kDone,
       "",
       "1 home without a course folder .local/share/sat-course, not counted: dan\n"},
      {{"--group", "no-such-group-here", good_}, exit_status::kNotFound, "no group", "ann "},
      {{"--students", missing, good_}, exit_status::kNotFound, missing + ": cannot be read", ""},
      {{"--csv", unwritable, good_}, exit_status::kNotWritten, "cannot write " + unwritable, ""},
      {{"--html", good_ + "/page.html", good_},
       exit_status::kNotWritten,
       "will not write into a student's course folder",
       ""},
  };
  for (const Case& c : cases) {
    // The command line as text, to tell in a failure message which row it was.
    std::string label;
    for (const std::string& a : c.arguments) label += a + " ";
    const Outcome outcome = Report(c.arguments);
    EXPECT_EQ(outcome.status, c.status) << label << "\n" << outcome.err;
    // An empty in_err demands a silent error stream, so a stray message fails the row.
    if (c.in_err.empty()) {
      EXPECT_EQ(outcome.err, "") << label;
    } else {
      EXPECT_NE(outcome.err.find(c.in_err), std::string::npos) << label << "\n" << outcome.err;
    }
    // An empty in_out matches any output, since find("") returns 0; such a row checks only the
    // status and the error stream.
    EXPECT_NE(outcome.out.find(c.in_out), std::string::npos) << label << "\n" << outcome.out;
  }
  // The status alone would not show a page written before the refusal, so the folder is looked at
  // too.
  EXPECT_FALSE(fs::exists(good_ + "/page.html"));
}

TEST_F(CommandTest, AReportTheStandardOutputCannotTakeIsAFailure) {
  // A stream without a buffer is in the bad state from the start, so every write fails and the
  // flush test in RunCourseReport reports it.
  std::ostream nowhere(nullptr);
  std::ostringstream err;
  EXPECT_EQ(RunCourseReport({good_}, nowhere, err, 0), exit_status::kNotWritten);
  // Compared whole: the failure is told once and nothing else is.
  EXPECT_EQ(err.str(), "course-report: cannot write the report to the standard output\n");
}

// Two files are asked for in one run, with students from a pattern and from a named folder. The
// status is kDone although dan has no course folder.
TEST_F(CommandTest, HomesNameTheirStudentsAndReportFilesAreWrittenOutsideTheFolders) {
  const std::string csv = folders_.PathOf("class.csv");
  const std::string html = folders_.PathOf("class.html");
  // Kept to compare with the bytes after the run, since a course folder must not be changed.
  const std::string before = FileBytes(good_ + "/T1B");
  const Outcome outcome = Report({"--csv", csv, "--html", html, "--homes", Homes("homes"), good_});
  EXPECT_EQ(outcome.status, exit_status::kDone) << outcome.err;
  EXPECT_NE(outcome.out.find("wrote " + csv), std::string::npos);
  EXPECT_NE(outcome.out.find("wrote " + html), std::string::npos);
  const std::string table = FileBytes(csv);
  // Sorted by name: ann, then the homes' cleo, named after the home folder; dan's home holds no
  // course folder and is told apart.
  std::istringstream rows(table);
  std::vector<std::string> names;
  // Takes the text before the first comma of each row, which is the name column; the header row
  // gives "student".
  for (std::string row; std::getline(rows, row);) names.push_back(row.substr(0, row.find(',')));
  EXPECT_EQ(names, (std::vector<std::string>{"student", "ann", "cleo"}));
  EXPECT_NE(outcome.out.find("1 home without a course folder"), std::string::npos) << outcome.out;
  EXPECT_NE(FileBytes(html).find("</html>"), std::string::npos);
  // The class's scores are for the teacher alone, whatever the umask lets others read.
  for (const std::string& report : {csv, html}) {
    struct stat info;
    ASSERT_EQ(::stat(report.c_str(), &info), 0);
    // The mask leaves the permission bits without the file type; 0600 is read and write for the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << report;
  }
  EXPECT_EQ(FileBytes(good_ + "/T1B"), before);
  // One entry, T1B itself: the run left no other file in ann's folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(good_), fs::directory_iterator()), 1);
}

// A report goes to its file in parts as it is made. One that the file cannot take whole (the
// file size limit here, as a full disk would), failing after its first parts, is refused: the
// file keeps its old text and nothing is left beside it.
TEST_F(CommandTest, AReportThatFailsHalfwayLeavesTheOldFileAndNothingBeside) {
  std::vector<std::string> arguments{"--html", folders_.PathOf("out/class.html")};
  // Thirty students make the page larger than the 100,000 bytes allowed below, as the last check
  // of the test confirms.
  for (int i = 0; i < 30; ++i)
    arguments.push_back(folders_.Add("class/s" + std::to_string(i), AnswersFixture().Set(1, "D")));
  // Taken only after the loop: push_back may move the vector's elements, which would leave an
  // earlier reference dangling.
  const std::string& html = arguments[1];
  fs::create_directories(folders_.PathOf("out"));
  std::ofstream(html) << "old report";
  ::chmod(html.c_str(), 0600);
  // The size limit holds for a whole process and could not be raised again by an ordinary user, so
  // a child takes it and the parent stays free for the second run.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // By default SIGXFSZ ends a process that writes past its limit; ignored, the write fails with an
  // error that the command can report. The child leaves through _exit, so it neither goes on with
  // the parent's tests nor runs their exit handlers. Its code is 1 for a wrong status and 2 for a
  // wrong message.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Past the first 64 KiB given to the file, short of the whole page.
    const rlimit limit{100'000, 100'000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const Outcome outcome = Report(arguments);
    if (outcome.status != exit_status::kNotWritten) ::_exit(1);
    ::_exit(outcome.err == "course-report: cannot write " + html + ": no room left on the disk\n"
                ? 0
                : 2);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // WIFEXITED comes first because the exit code means something only if the child was not ended by
  // a signal.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(FileBytes(html), "old report");
  // Only class.html may be in the folder; a part-written file beside it would make two.
  EXPECT_EQ(std::distance(fs::directory_iterator(folders_.PathOf("out")), fs::directory_iterator()),
            1);
  // The same report, free of the limit, is larger than the limit: the failure came halfway.
  EXPECT_EQ(Report(arguments).status, exit_status::kDone);
  EXPECT_GT(FileBytes(html).size(), 100'000u);
}

// A teacher's sudo run writing /tmp/class.csv must not follow a link a student laid there.
TEST_F(CommandTest, AReportFileThatIsAnotherUsersLinkIsNotFollowed) {
  // Only root may give the link to another user with lchown.
  if (::geteuid() != 0) GTEST_SKIP() << "a link of another user needs the superuser";
  const std::string target = folders_.PathOf("system-file");
  std::ofstream(target) << "keep";
  const std::string csv = folders_.PathOf("linked.csv");
  fs::create_symlink(target, csv);
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  // lchown changes the link itself; chown would follow it and give the target away instead.
  ASSERT_EQ(::lchown(csv.c_str(), nobody->pw_uid, nobody->pw_gid), 0);

  const Outcome outcome = Report({"--csv", csv, good_});
  EXPECT_EQ(outcome.status, exit_status::kNotWritten) << outcome.err;
  EXPECT_NE(outcome.err.find("a symbolic link of another user, not followed"), std::string::npos)
      << outcome.err;
  // The message alone would not prove that the target was left untouched.
  EXPECT_EQ(FileBytes(target), "keep");
}

// Nor may any other user lead the report elsewhere or come to read it: no link of theirs on the
// way, no folder on the way that they own or may write (a sticky one excepted), no file of
// theirs in its place, whose owner the writer would keep.
TEST_F(CommandTest, AReportGoesOnlyWhereNoOtherUserCanLeadItOrReadIt) {
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  // Works on a link as well as on a file or folder, since lchown does not follow links.
  const auto give = [&](const std::string& path) {
    return ::lchown(path.c_str(), nobody->pw_uid, nobody->pw_gid) == 0;
  };
  // The mode is set after the folder is made, because the umask would take bits such as group
  // write from a mode given at creation.
  const auto folder = [&](const std::string& name, fs::perms mode) {
    const std::string path = folders_.PathOf(name);
    fs::create_directories(path);
    fs::permissions(path, mode);
    return path;
  };
  struct Case {
    std::string what;
    // Lets the remaining cases run for an ordinary user too.
    bool needs_root;  // to give a link, folder or file to another user
    // Makes what the case needs and gives the report file's path.
    std::function<std::string()> make;
    std::string refusal;  // in the error stream after "cannot write PATH: "; empty: written
  };
  // The makers are called in the loop below, so a skipped case leaves nothing behind.
  const Case cases[] = {
      {"a link of another user to a folder on the way", true,
       [&] {
         const std::string link = folders_.PathOf("via");
         // The folder behind the link belongs to the user running the test and is closed to other
         // writers, so only the link's owner can be the reason for the refusal.
         fs::create_directory_symlink(folder("elsewhere", fs::perms(0755)), link);
         EXPECT_TRUE(give(link));
         return link + "/class.csv";
       },
       "the way to it passes a symbolic link of user nobody, not followed: " +
           folders_.PathOf("via")},
      {"a folder of another user", true,
       [&] {
         // Mode 0755 lets nobody but the owner write, so it is the ownership that is refused here.
         const std::string theirs = folder("theirs", fs::perms(0755));
         EXPECT_TRUE(give(theirs));
         return theirs + "/class.csv";
       },
       "it would lie in " + folders_.PathOf("theirs") + ", which belongs to user nobody"},
      {"a file of another user in its place", true,
       [&] {
         // The file lies directly in the class folder, which the other refusals do not touch; its
         // owner is the only thing wrong with it.
         const std::string file = folders_.PathOf("planted.csv");
         std::ofstream(file) << "planted";
         EXPECT_TRUE(give(file));
         return file;
       },
       "the file there belongs to user nobody, who could read the report"},
      {"a file with another name elsewhere", false,
       [&] {
         const std::string system_file = folders_.PathOf("system-file");
         std::ofstream(system_file) << "keep";
         // A sticky folder is accepted by a case further down, so the second name of the file must
         // be what is refused.
         const std::string csv = folder("tmp-linked", fs::perms(01777)) + "/class.csv";
         fs::create_hard_link(system_file, csv);
         return csv;
       },
       "the file there has other names (hard links), which the report would overwrite as well; "
       "remove it first"},
      {"a folder that others may write", false,
       [&] { return folder("open", fs::perms(0777)) + "/class.csv"; },
       "it would lie in " + folders_.PathOf("open") + ", which others may write"},
      {"a folder that its group may write", false,
       [&] { return folder("shared", fs::perms(0770)) + "/class.csv"; },
       "it would lie in " + folders_.PathOf("shared") + ", which others may write"},
      {"a sticky folder that anyone may write", false,
       [&] { return folder("tmp", fs::perms(01777)) + "/class.csv"; }, ""},
      {"a link of the teacher's own", false,
       [&] {
         // The counterpart of the first case: the same kind of link, but owned by the user who
         // runs the report, is followed.
         const std::string link = folders_.PathOf("mine");
         fs::create_directory_symlink(folder("reports", fs::perms(0700)), link);
         return link + "/class.csv";
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Printed and passed over, because GTEST_SKIP would leave the test function and drop the cases
    // that need no root.
    if (c.needs_root && ::geteuid() != 0) {
      std::printf("skipped without root (no file of another user to be had): %s\n", c.what.c_str());
      continue;
    }
    const std::string csv = c.make();
    // Empty also stands for no file, so the comparison after the run notices a new file as well as
    // changed bytes.
    const std::string before = fs::exists(csv) ? FileBytes(csv) : "";
    const Outcome outcome = Report({"--csv", csv, good_});
    if (c.refusal.empty()) {
      EXPECT_EQ(outcome.status, exit_status::kDone) << outcome.err;
      // The beginning of the header row shows that a real table was written.
      EXPECT_NE(FileBytes(csv).find("student,"), std::string::npos);
    } else {
      EXPECT_EQ(outcome.status, exit_status::kNotWritten);
      // The whole text is compared, so the reason must be the expected one and must be told only
      // once.
      EXPECT_EQ(outcome.err, "course-report: cannot write " + csv + ": " + c.refusal + "\n");
      EXPECT_EQ(fs::exists(csv) ? FileBytes(csv) : "", before) << "written all the same";
    }
  }
}

TEST_F(CommandTest, StudentIsNamedAfterTheFoldersOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs the superuser";
  const program::test_support::Student nobody = program::test_support::StudentUser();
  // Only ann's folder changes hands. ben's stays with the user running the test and is still shown
  // under the folder's name.
  ASSERT_EQ(::chown(good_.c_str(), nobody.uid, nobody.gid), 0);
  const Outcome outcome = Report({good_, no_file_});
  // The line break before the name ties the match to the start of a row.
  EXPECT_NE(outcome.out.find("\nnobody "), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("\nben "), std::string::npos) << outcome.out;
}

TEST_F(CommandTest, AnAnswersFileTheTeacherMayNotReadIsReportedAsTheAnalysisWould) {
  // Needed because the report must run in a process of its own, under another user.
  const char* bin = std::getenv("COURSE_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  // Run as a student: the superuser may read everything.
  for (const std::string& path : {folders_.root(), good_, no_file_})
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
  // The folder may be entered but T1B has mode 0. So the student is opened and has no scores,
  // which gives kUnscored; a closed folder would give kNotPermitted.
  const std::string locked = folders_.Add("locked", AnswersFixture());
  ASSERT_EQ(::chmod(locked.c_str(), 0755), 0);
  ASSERT_EQ(::chmod((locked + "/T1B").c_str(), 0), 0);
  // ann's file must be readable by the student, or nobody would be left to compute figures from.
  ASSERT_EQ(::chmod((good_ + "/T1B").c_str(), 0644), 0);
  const CommandResult run =
      RunCommand({std::string(bin) + "/course-report", good_, locked},
                 {.time_limit = std::chrono::seconds(60), .as_student = true});
  // Says why the program could not be run as a student here; that is no failure of the report.
  if (!run.not_run.empty()) GTEST_SKIP() << run.not_run;
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.status, exit_status::kUnscored) << run.err;
  EXPECT_NE(run.out.find("Error 70: T1B may not be read"), std::string::npos) << run.out;
  // The student without scores is named as left out and does not enter the class's figures.
  EXPECT_NE(run.out.find("Class figures of 1 student (1 left out"), std::string::npos) << run.out;
}

TEST_F(CommandTest, AFolderTheTeacherMayNotEnterIsToldWithHowToRunTheReport) {
  const char* bin = std::getenv("COURSE_BIN_DIR");
  ASSERT_NE(bin, nullptr);
  ASSERT_EQ(::chmod(folders_.root().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(good_.c_str(), 0755), 0);
  ASSERT_EQ(::chmod((good_ + "/T1B").c_str(), 0644), 0);
  // Mode 0 on the folder itself, so already opening it is refused, unlike in the test before.
  const std::string closed = folders_.Add("closed", AnswersFixture());
  ASSERT_EQ(::chmod(closed.c_str(), 0), 0);
  const CommandResult run =
      RunCommand({std::string(bin) + "/course-report", good_, closed},
                 {.time_limit = std::chrono::seconds(60), .as_student = true});
  if (!run.not_run.empty()) GTEST_SKIP() << run.not_run;
  ASSERT_TRUE(run.finished);
  // The closed folder's student also has no scores, which alone would give kUnscored (1);
  // kNotPermitted (5) is higher and wins.
  EXPECT_EQ(run.status, exit_status::kNotPermitted) << run.err;
  // The student still has a row of their own in the report, with the reason in place of scores.
  EXPECT_NE(run.out.find("permission denied: the course folder may not be read by this user"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("course-report: 1 course folder may not be read by this user "
                         "(permission denied)"),
            std::string::npos)
      << run.err;
  // The hint repeats the arguments in their order. They appear without quotes as long as the
  // temporary path holds only characters that ShellWord leaves plain.
  EXPECT_NE(run.err.find("sudo course-report " + good_ + " " + closed), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("su -c"), std::string::npos) << run.err;
}

TEST_F(CommandTest, AsRootAStudentsLinkedCourseFolderIsToldAndNotScored) {
  if (::geteuid() != 0) GTEST_SKIP() << "a student's folder read by root needs the superuser";
  const program::test_support::Student nobody = program::test_support::StudentUser();
  // Root's own folder holds answers only root may read; a student links a home's course folder
  // to it.
  const std::string secret =
      folders_.Add("root-only", AnswersFixture().Mix(*ReportSections()[0].data, 40, 0));
  // Root could read the answers in spite of this mode, so permissions alone would not keep them
  // out of the report.
  ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);
  const std::string home = folders_.PathOf("linked-homes/fay");
  fs::create_directories(home + "/.local/share");
  fs::create_symlink(secret, home + "/" + kCourseFolderInHome);
  // The home, the folders on the way and the link all go to the student, as in a real home. lchown
  // leaves the target of the link with root.
  for (const std::string& path :
       {home, home + "/.local", home + "/.local/share", home + "/" + kCourseFolderInHome})
    ASSERT_EQ(::lchown(path.c_str(), nobody.uid, nobody.gid), 0) << path;
  const Outcome outcome = Report({"--homes", Homes("linked-homes"), good_});
  // fay keeps a record without scores, so the status is kUnscored and not kNotFound.
  EXPECT_EQ(outcome.status, exit_status::kUnscored) << outcome.err;
  EXPECT_NE(outcome.out.find("fay                     the course folder is reached through a "
                             "student's link, which is not followed"),
            std::string::npos)
      << outcome.out;
  // The answers behind the link were mixed with 40 and 0, so this pair in the report would show
  // that they had been read.
  EXPECT_EQ(outcome.out.find(" 40  0"), std::string::npos) << outcome.out;
  // Only ann is counted.
  EXPECT_NE(outcome.out.find("Class figures of 1 student"), std::string::npos) << outcome.out;
}

TEST_F(CommandTest, AStudentsFileNamesFoldersAndAccounts) {
  const std::string list = folders_.PathOf("class.txt");
  // Holds a comment, an empty line, leading blanks, a Windows line end, an unknown account and a
  // folder with a slash at its end, each of which the reader must cope with.
  std::ofstream(list) << "# the class\n\n  " << good_ << "\r\nno-such-account-here\n"
                      << good_ << "/\n";
  // Named three times, in the file and as a folder: reported once.
  const Outcome outcome = Report({"--students", list, folders_.root() + "/./ann"});
  EXPECT_EQ(outcome.status, exit_status::kNotFound);
  EXPECT_NE(outcome.err.find(list + ":4: no account no-such-account-here"), std::string::npos)
      << outcome.err;
  EXPECT_NE(outcome.out.find("\nann "), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find("Class figures of 1 student"), std::string::npos) << outcome.out;
}

// A students file named by mistake, or laid where the list was, never hangs the report nor
// fills its memory: only a plain file of at most 4 MiB is read.
TEST_F(CommandTest, AStudentsFileIsReadOnlyWhenAPlainFileOfBoundedSize) {
  const std::string fifo = folders_.PathOf("list.fifo");
  // Opening a FIFO for reading normally waits for a writer, and there is none here, so a plain
  // open would never return.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = folders_.PathOf("huge.txt");
  // 4 << 20 is 4,194,304 bytes, or 4 MiB; one byte more is the smallest size that must be refused.
  std::ofstream(huge) << std::string((4 << 20) + 1, 'x');
  // /dev/zero never comes to an end, so it has to be refused by its kind and not by its size. The
  // folder's reason is taken from strerror, to agree with the system's own wording.
  const struct {
    std::string file;
    std::string reason;
  } cases[] = {
      {fifo, "not a plain file"},
      {"/dev/zero", "not a plain file"},
      {folders_.root(), std::strerror(EISDIR)},
      {huge, "larger than 4 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // ann is named beside the bad file to show that one unreadable list does not end the report.
    const Outcome outcome = Report({"--students", c.file, good_});
    EXPECT_EQ(outcome.status, exit_status::kNotFound);
    EXPECT_EQ(outcome.err, "course-report: " + c.file + ": cannot be read (" + c.reason + ")\n");
    EXPECT_NE(outcome.out.find("\nann "), std::string::npos) << "the others still reported";
  }
}

// A comment that begins with a comma has an empty name, and a missing one (a null pointer) gives
// the same result.
TEST(AccountsTest, TheFullNameIsTheCommentUpToItsFirstComma) {
  EXPECT_EQ(FullNameOf("Ann Lee,Room 4,,"), "Ann Lee");
  EXPECT_EQ(FullNameOf("Ben Okafor"), "Ben Okafor");
  EXPECT_EQ(FullNameOf(",,,"), "");
  EXPECT_EQ(FullNameOf(nullptr), "");
}

TEST(AccountsTest, AGroupHoldsItsPrimaryAndItsListedMembers) {
  // root's primary group is 0 on every host this runs on.
  const passwd* root = ::getpwuid(0);
  // The group's name is looked up by its number, since it is not the same on every system.
  const group* zero = ::getgrgid(0);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(zero, nullptr);
  const auto members = Accounts::Shared().GroupMembers(zero->gr_name);
  ASSERT_TRUE(members.has_value());
  // A group entry need not list the accounts whose primary group it is, so root may be found only
  // through its own account entry.
  EXPECT_TRUE(std::any_of(members->begin(), members->end(),
                          [&](const Account& a) { return a.name == root->pw_name; }));
  // An unknown group gives no value at all, which keeps it apart from a group that has no members.
  EXPECT_FALSE(Accounts::Shared().GroupMembers("no-such-group-here").has_value());
}

}  // namespace
}  // namespace course_report

namespace course_report {
namespace {

// The same class reported three ways: on its records, with --current, and into the answers file.
TEST(CommandRecordsTest, RecordsAreScoredUnlessCurrentAndTheAnswersFileHasEveryQuestion) {
  test_support::ClassFolders folders;
  const analysis::SectionData& verbal = *ReportSections()[0].data;
  // The record and the answers file are made to differ, 10 and 1 against 12 and 0, so each row
  // below shows which of them was scored.
  const AnswersFixture taken = AnswersFixture().Mix(verbal, 10, 1);
  const std::string ann = folders.Add("ann", AnswersFixture(taken).Mix(verbal, 12, 0));
  // Keeps the earlier answers as a Testing Mode run with a date and a time other than standard,
  // both of which the report must show.
  test_support::KeepSitting(
      ann, test_support::SittingOf(engine::SittingKind::kTesting, "2026-12-01T10:00:00+01:00",
                                   taken, "x1.5", 11));
  // COURSE_SOURCE_DIR has to be set when the tests run; the questions' texts are read from the
  // course folder below it.
  const std::string course = std::string(std::getenv("COURSE_SOURCE_DIR")) + "/course";

  const Outcome recorded = Report({"--course", course, ann});
  EXPECT_EQ(recorded.status, exit_status::kDone) << recorded.err;
  // The 10 and 1 of the record appear, with its date, although the file now holds 12 and 0.
  EXPECT_NE(recorded.out.find("ann          2026-12-01  11 * 10  1  0 34 340"), std::string::npos)
      << recorded.out;
  EXPECT_NE(recorded.out.find("1 student is scored on the latest Testing Mode record"),
            std::string::npos);
  EXPECT_NE(recorded.out.find("* Time other than standard: ann (x1.5)."), std::string::npos);
  EXPECT_NE(recorded.out.find(": ann (2)."), std::string::npos);

  // With --current the row shows the file's 12 and 0 and the score 370 in place of 340, and the
  // note about the record must be gone.
  const Outcome current = Report({"--current", "--course", course, ann});
  EXPECT_NE(current.out.find("  12   12  0  0 33 370"), std::string::npos) << current.out;
  EXPECT_EQ(current.out.find("scored on the latest Testing Mode record"), std::string::npos);

  const std::string answers = folders.PathOf("answers.csv");
  // No --course is needed: a run that writes only CSV files does not read the questions' texts.
  const Outcome written = Report({"--answers-csv", answers, ann});
  EXPECT_EQ(written.status, exit_status::kDone) << written.err;
  const std::string text = FileBytes(answers);
  // Two line ends: the header row and one row for ann.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
  // Eleven letters stand before the first "-", the 10 and 1 of the record; the answers file would
  // have given twelve.
  EXPECT_NE(text.find(",11,D,A,C,E,B,B,D,A,D,B,A,-,"), std::string::npos) << text;

  // Without the course's files the report is still made, and says what it left out.
  const Outcome no_course = Report({"--course", folders.PathOf("nowhere"), ann});
  // Missing texts are told on the error stream but leave the exit status at kDone, since the
  // scores do not depend on them.
  EXPECT_EQ(no_course.status, exit_status::kDone);
  EXPECT_NE(no_course.err.find("questions' texts left out"), std::string::npos) << no_course.err;
}

}  // namespace
}  // namespace course_report
