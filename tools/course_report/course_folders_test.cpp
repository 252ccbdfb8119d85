#include "tools/course_report/course_folders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

#include "program/program_error.h"
#include "program/testing/student_process.h"
#include "tools/course_report/student_record.h"
#include "tools/course_report/testing/class_folders.h"

namespace course_report {
namespace {

using analysis::test_support::AnswersFixture;
using program::test_support::StudentUser;
namespace fs = std::filesystem;
namespace error = program::error;

StudentRecord Read(const std::string& folder) {
  StudentRecord record;
  VisitFolder(folder, [&](const OpenedStudent& opened) { record = ReadStudent(opened); });
  return record;
}

void GiveToStudent(const std::string& path) {
  ASSERT_EQ(::lchown(path.c_str(), StudentUser().uid, StudentUser().gid), 0) << path;
}

// What a student may plant in the course folder, read by the superuser: nothing outside the
// student's own folder is read, and a refused file shows no date (of its link's target or any).
TEST(CourseFoldersTest, AsRootNothingAStudentLinksToIsRead) {
  if (::geteuid() != 0) GTEST_SKIP() << "a student's folder read by root needs the superuser";
  test_support::ClassFolders folders;
  // Another student's closed folder, and a folder only root may read.
  const std::string ben = folders.Add("ben", AnswersFixture().Set(1, "D"));
  ASSERT_EQ(::chmod(ben.c_str(), 0700), 0);
  const std::string secret = folders.Add("root-only", AnswersFixture().Set(2, "B"));
  ASSERT_EQ(::chmod(secret.c_str(), 0700), 0);

  const struct Case {
    const char* label;
    std::function<void(const std::string& folder)> plant;  // in the student's own folder
    int error;                                             // of every section
    const char* reason;
  } cases[] = {
      {"the student's own file",
       [](const std::string& f) {
         std::ofstream(f + "/T1B") << AnswersFixture().Set(3, "A").FileText();
         GiveToStudent(f + "/T1B");
       },
       0, ""},
      {"a link to another student's file",
       [&](const std::string& f) {
         fs::create_symlink(ben + "/T1B", f + "/T1B");
         GiveToStudent(f + "/T1B");
       },
       error::kBadName, "Error 64: T1B is not a plain file"},
      {"a link to /etc/shadow",
       [](const std::string& f) {
         fs::create_symlink("/etc/shadow", f + "/T1B");
         GiveToStudent(f + "/T1B");
       },
       error::kBadName, "Error 64: T1B is not a plain file"},
      {"a named pipe",
       [](const std::string& f) {
         ASSERT_EQ(::mkfifo((f + "/T1B").c_str(), 0600), 0);
         GiveToStudent(f + "/T1B");
       },
       error::kBadName, "Error 64: T1B is not a plain file"},
      {"a file of root's put in the folder",
       [](const std::string& f) { std::ofstream(f + "/T1B") << AnswersFixture().FileText(); },
       error::kNotPermitted, "Error 70: T1B may not be read"},
  };
  ::alarm(30);  // a blocking open ends the test binary instead of the whole run
  for (const Case& c : cases) {
    const std::string folder = folders.Add(std::string("ann-") + c.label, std::nullopt);
    GiveToStudent(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    c.plant(folder);
    const StudentRecord record = Read(folder);
    EXPECT_EQ(record.folder_problem, "") << c.label;
    for (const SectionResult& section : record.sections) EXPECT_EQ(section.error, c.error);
    EXPECT_EQ(LeftOutReason(record), c.reason) << c.label;
    EXPECT_EQ(record.answers_time.has_value(), c.error == 0) << c.label;
    EXPECT_EQ(record.name, "nobody") << c.label;  // the folder's owner
  }
  ::alarm(0);

  // A course folder that is a student's link to a folder only root may read, named as a folder
  // or found under a home.
  const std::string linked = folders.PathOf("cleo");
  fs::create_symlink(secret, linked);
  GiveToStudent(linked);
  const std::string home = folders.PathOf("homes/dan");
  fs::create_directories(home + "/.local/share");
  for (const std::string& p : {home, home + "/.local", home + "/.local/share"}) GiveToStudent(p);
  fs::create_symlink(secret, home + "/.local/share/sat-course");
  GiveToStudent(home + "/.local/share/sat-course");
  const std::string eve = folders.PathOf("homes/eve");
  fs::create_directories(eve + "/.local");
  fs::create_symlink(fs::path(secret).parent_path(), eve + "/.local/share");  // one level up
  GiveToStudent(eve + "/.local/share");

  const FolderSearch search = FindStudents({{FolderRequest::Kind::kFolder, linked},
                                            {FolderRequest::Kind::kHomes, home},
                                            {FolderRequest::Kind::kHomes, eve}});
  ASSERT_EQ(search.students.size(), 3u);
  int visited = 0;
  VisitStudents(search.students, [&](const OpenedStudent& opened) {
    ++visited;
    EXPECT_EQ(opened.state, FolderState::kLinkNotFollowed) << opened.path;
    EXPECT_EQ(opened.folder_fd, -1) << opened.path;
    const StudentRecord record = ReadStudent(opened);
    EXPECT_FALSE(record.Scored()) << opened.path;
    EXPECT_FALSE(record.answers_time.has_value()) << opened.path;
    EXPECT_EQ(LeftOutReason(record),
              "the course folder is reached through a student's link, which is not followed");
  });
  EXPECT_EQ(visited, 3);
}

// A link the teacher made (a folder of links to the class) is the teacher's own, and followed.
// A home whose folders its student left open to others may hold a course folder that another
// user laid there: its answers are not the student's, whether the home was found by a pattern
// or as a named account's.
TEST(CourseFoldersTest, AsRootACourseFolderOfAnotherUserUnderAHomeIsNotScored) {
  if (::geteuid() != 0) GTEST_SKIP() << "folders of other users need the superuser";
  const uid_t other = 1;  // the system's user "daemon"; the student is "nobody"
  const passwd* student = ::getpwuid(StudentUser().uid);
  ASSERT_NE(student, nullptr);
  const struct Case {
    const char* label;
    std::optional<uid_t> folder_owner;  // nothing: the student's
    bool named_account;
    std::string problem;
  } cases[] = {
      {"the student's own, by the home", std::nullopt, false, ""},
      {"the student's own, by the account", std::nullopt, true, ""},
      {"root's, by the home", 0, false, ""},
      {"another user's, by the home", other, false,
       "the course folder belongs to another user than the student"},
      {"another user's, by the account", other, true,
       "the course folder belongs to another user than the student"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    test_support::ClassFolders folders;
    const std::string home = folders.PathOf("home");
    const std::string course =
        folders.Add("home/" + std::string(kCourseFolderInHome), AnswersFixture().Set(1, "D"));
    for (const std::string& path : {home, home + "/.local", home + "/.local/share"})
      GiveToStudent(path);
    const uid_t owner = c.folder_owner.value_or(StudentUser().uid);
    for (const std::string& path : {course, course + "/T1B"})
      ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0);
    StudentPlace place{course, c.named_account ? student->pw_name : "", "", "home", true};
    StudentRecord record;
    VisitStudents({place}, [&](const OpenedStudent& opened) { record = ReadStudent(opened); });
    EXPECT_EQ(record.folder_problem, c.problem);
    EXPECT_EQ(record.answers_time.has_value(), c.problem.empty()) << "read all the same";
  }
}

TEST(CourseFoldersTest, ALinkOfTheUserRunningTheReportIsFollowed) {
  test_support::ClassFolders folders;
  const std::string ann = folders.Add("ann", AnswersFixture().Set(1, "D"));
  fs::create_directories(folders.PathOf("links"));
  fs::create_symlink(ann, folders.PathOf("links/ann"));
  const StudentRecord record = Read(folders.PathOf("links/ann"));
  EXPECT_TRUE(record.Scored()) << LeftOutReason(record);
  EXPECT_EQ(record.sections[0].score.right + record.sections[0].score.wrong, 1);
}

// A folder given on the command line names its student after its last name, however the path
// is spelt; only the ways up are resolved against the working folder.
TEST(CourseFoldersTest, AFolderIsNamedAfterItsLastNameHoweverThePathIsSpelt) {
  test_support::ClassFolders folders;
  folders.Add("class/ann", AnswersFixture().Set(1, "D"));
  fs::create_directories(folders.PathOf("class/ann/sub"));
  const fs::path before = fs::current_path();
  const struct {
    const char* working;  // under the folders' root
    const char* path;
  } cases[] = {{"", "class/ann"},        {"", "class/ann/"},       {"", "./class/ann/."},
               {"", "class/ann/sub/.."}, {"class/ann", "."},       {"class/ann/sub", ".."},
               {"class/ann/sub", "../"}, {"class", "../class/ann"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.working) + ": " + c.path);
    fs::current_path(folders.PathOf(c.working));
    std::string name;
    VisitFolder(c.path, [&](const OpenedStudent& opened) { name = opened.account; });
    EXPECT_EQ(name, "ann");
  }
  fs::current_path(before);
}

// While the report reads, the student swaps the answers file between a file and a named pipe as
// fast as it can: no read ever waits on the pipe, and each read gives the file's scores or the
// refusal of what is not a plain file.
TEST(CourseFoldersTest, AFileSwappedWithANamedPipeNeverMakesTheReadWait) {
  test_support::ClassFolders folders;
  const std::string folder = folders.Add("ann", AnswersFixture().Set(1, "D"));
  const std::string text = AnswersFixture().Set(1, "D").FileText();
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    for (int i = 0; !stop; ++i) {
      const std::string next = folder + "/next";
      if (i % 2 == 0) {
        std::ofstream(next, std::ios::binary) << text;
      } else {
        ::mkfifo(next.c_str(), 0600);
      }
      ::rename(next.c_str(), (folder + "/T1B").c_str());
    }
  });
  ::alarm(60);
  int scored = 0, refused = 0, other = 0;
  for (int i = 0; i < 3000; ++i) {
    const StudentRecord record = Read(folder);
    const int error = record.sections[0].error;
    if (error == 0) {
      ++scored;
    } else if (error == error::kBadName) {
      ++refused;
    } else {
      ++other;  // a read in the instant between the two names: none is expected
    }
  }
  ::alarm(0);
  stop = true;
  swapper.join();
  EXPECT_GT(scored, 0);
  EXPECT_GT(refused, 0);
  EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace course_report
