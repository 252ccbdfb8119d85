#include "program/whole_file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "program/program_error.h"
#include "program/testing/program_harness.h"
#include "program/testing/student_process.h"

namespace program {
namespace {

namespace fs = std::filesystem;
using test_support::HandToStudent;
using test_support::RunAsStudent;
using test_support::StudentUser;
using test_support::TemporaryDirectory;

constexpr char kOld[] = "A\r\nB\r\n";
constexpr char kNew[] = "C\r\n-\r\nP\r\n";

class WholeFileWriterTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return folder_.path() + "/" + name; }
  // The student's own folder with the old text in the student's T1B; gives its path.
  std::string StudentsOldFile() const {
    HandToStudent(folder_.path(), 0700);
    Put("T1B", kOld);
    HandToStudent(Path("T1B"), 0600);
    return Path("T1B");
  }
  // In the student's process: a write past `bytes` fails as on a full disk.
  static void LimitFileSize(rlim_t bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  struct stat Stat(const std::string& name) const {
    struct stat info {};
    EXPECT_EQ(::lstat(Path(name).c_str(), &info), 0) << name;
    return info;
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  // The error number of a write, 0 when it worked.
  static int Write(const std::string& path, const std::string& text) {
    try {
      WriteWholeFile(path, text);
    } catch (const ProgramError& e) {
      return e.number;
    }
    return 0;
  }
  int WriteAsStudent(const std::string& name, const std::string& text) const {
    const std::string path = Path(name);
    return RunAsStudent([&] { return Write(path, text); });
  }

  TemporaryDirectory folder_;
};

TEST_F(WholeFileWriterTest, ReplacesTheWholeTextAndLeavesNothingBeside) {
  Put("T1B", std::string(5000, 'x'));
  ASSERT_EQ(Write(Path("T1B"), kNew), 0);
  EXPECT_EQ(Read("T1B"), kNew);
  ASSERT_EQ(Write(Path("NEW"), kOld), 0);
  EXPECT_EQ(Read("NEW"), kOld);
  EXPECT_EQ(Names(), (std::set<std::string>{"NEW", "T1B"}));
}

TEST_F(WholeFileWriterTest, AWriteProtectedFileIsRefusedAndStaysAsItIs) {
  HandToStudent(folder_.path(), 0700);
  Put("T1B", kOld);
  HandToStudent(Path("T1B"), 0444);
  const struct stat before = Stat("T1B");
  EXPECT_EQ(WriteAsStudent("T1B", kNew), error::kNotPermitted);
  const struct stat after = Stat("T1B");
  EXPECT_EQ(Read("T1B"), kOld);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(Names(), std::set<std::string>{"T1B"});
}

// A folder that refuses new files, holding a file the student may write: the file is written
// where it is, since the crash-safe way is closed.
TEST_F(WholeFileWriterTest, AWritableFileInAFolderThatRefusesNewFilesIsWrittenInPlace) {
  Put("T1B", std::string(400, 'o'));
  HandToStudent(Path("T1B"), 0600);
  ASSERT_EQ(::chmod(folder_.path().c_str(), 0555), 0);  // the student may not add a file
  const ino_t inode = Stat("T1B").st_ino;
  EXPECT_EQ(WriteAsStudent("T1B", kNew), 0);
  EXPECT_EQ(WriteAsStudent("NONE", kNew), error::kNotPermitted);
  ::chmod(folder_.path().c_str(), 0700);
  EXPECT_EQ(Read("T1B"), kNew);
  EXPECT_EQ(Stat("T1B").st_ino, inode);
  EXPECT_EQ(Names(), std::set<std::string>{"T1B"});
}

TEST_F(WholeFileWriterTest, OwnerGroupAndModeAreKept) {
  Put("T1B", kOld);
  ASSERT_EQ(::chmod(Path("T1B").c_str(), 0640), 0);
  if (::geteuid() == 0) HandToStudent(Path("T1B"), 0640);  // someone else's file, to root
  const struct stat before = Stat("T1B");
  ASSERT_EQ(Write(Path("T1B"), kNew), 0);
  const struct stat after = Stat("T1B");
  EXPECT_EQ(Read("T1B"), kNew);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  EXPECT_EQ(after.st_mode, before.st_mode);
}

// A student's write to a file of another owner or group that it may write, but whose owner
// or group it may not give to a new file: the file keeps them, written in place.
TEST_F(WholeFileWriterTest, AnOwnerOrGroupTheStudentCannotGiveIsKeptByWritingInPlace) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another owner";
  HandToStudent(folder_.path(), 0700);
  const struct {
    const char* name;
    uid_t uid;
    gid_t gid;
  } cases[] = {{"ROOTS", 0, 0}, {"GROUP", StudentUser().uid, 0}};
  for (const auto& c : cases) {
    Put(c.name, kOld);
    ASSERT_EQ(::chown(Path(c.name).c_str(), c.uid, c.gid), 0);
    ASSERT_EQ(::chmod(Path(c.name).c_str(), 0666), 0);
    const struct stat before = Stat(c.name);
    EXPECT_EQ(WriteAsStudent(c.name, kNew), 0) << c.name;
    const struct stat after = Stat(c.name);
    EXPECT_EQ(Read(c.name), kNew) << c.name;
    EXPECT_EQ(after.st_uid, before.st_uid) << c.name;
    EXPECT_EQ(after.st_gid, before.st_gid) << c.name;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.name;
  }
  EXPECT_EQ(Names(), (std::set<std::string>{"GROUP", "ROOTS"}));
}

TEST_F(WholeFileWriterTest, ALinkedFileIsWrittenWhereItIsWithItsHardLinksAndMode) {
  Put("REAL", kOld);
  ASSERT_EQ(::chmod(Path("REAL").c_str(), 0604), 0);
  fs::create_hard_link(Path("REAL"), Path("COPY"));
  fs::create_symlink("REAL", Path("T1B"));
  const struct stat before = Stat("REAL");
  ASSERT_EQ(Write(Path("T1B"), kNew), 0);
  EXPECT_TRUE(fs::is_symlink(Path("T1B")));
  EXPECT_EQ(Read("REAL"), kNew);
  EXPECT_EQ(Read("COPY"), kNew);
  EXPECT_EQ(Stat("REAL").st_ino, before.st_ino);
  EXPECT_EQ(Stat("REAL").st_mode, before.st_mode);
  EXPECT_EQ(Names(), (std::set<std::string>{"COPY", "REAL", "T1B"}));
}

// Names planted where a write puts or looks for its temporary files: the write goes through
// none of them, and takes away only regular files of its own pattern that no writer holds.
TEST_F(WholeFileWriterTest, LeftoversAreRemovedAndPlantedNamesLeftAlone) {
  Put("T1B", kOld);
  Put("VICTIM", "precious\r\n");
  Put(".T1B~Ab3dE9", "left by a writer killed halfway");
  Put(".T1B~4242", "left under an earlier form of the name");
  Put(".T1B~Held01", "a writer still at work");
  Put(".T1B~no.pattern", "not ours");
  Put(".T1A~Ab3dE9", "another file's");
  Put("T1B~Ab3dE9", "no dot");
  fs::create_symlink("VICTIM", Path(".T1B~Link01"));
  // Where an earlier form of the writer would have put its temporary file.
  fs::create_symlink("VICTIM", Path(".T1B~" + std::to_string(::getpid())));
  ASSERT_EQ(::mkfifo(Path(".T1B~Fifo01").c_str(), 0600), 0);
  fs::create_directory(Path(".T1B~Dir001"));
  const int held = ::open(Path(".T1B~Held01").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ::alarm(20);  // a write that waits on the named pipe ends the test binary
  ASSERT_EQ(Write(Path("T1B"), kNew), 0);
  ::alarm(0);
  ::close(held);
  EXPECT_EQ(Read("T1B"), kNew);
  EXPECT_EQ(Read("VICTIM"), "precious\r\n");
  EXPECT_EQ(Names(),
            (std::set<std::string>{".T1A~Ab3dE9", ".T1B~Dir001", ".T1B~Fifo01", ".T1B~Held01",
                                   ".T1B~Link01", ".T1B~" + std::to_string(::getpid()),
                                   ".T1B~no.pattern", "T1B", "T1B~Ab3dE9", "VICTIM"}));
}

TEST_F(WholeFileWriterTest, ALeftoverThatMayOnlyBeWrittenIsRemovedToo) {
  HandToStudent(folder_.path(), 0700);
  Put("T1B", kOld);
  HandToStudent(Path("T1B"), 0200);
  Put(".T1B~Wr0nly", "left by a writer of a file that may only be written");
  HandToStudent(Path(".T1B~Wr0nly"), 0200);
  EXPECT_EQ(WriteAsStudent("T1B", kNew), 0);
  EXPECT_EQ(Names(), std::set<std::string>{"T1B"});
}

TEST_F(WholeFileWriterTest, WhatIsNotAPlainFileIsNeverWritten) {
  ASSERT_EQ(::mkfifo(Path("FIFO").c_str(), 0600), 0);
  fs::create_symlink("/dev/null", Path("NULL"));
  fs::create_directory(Path("DIR"));
  for (const char* name : {"FIFO", "NULL", "DIR"}) {
    EXPECT_EQ(Write(Path(name), kNew), error::kBadName) << name;
  }
  EXPECT_EQ(Names(), (std::set<std::string>{"DIR", "FIFO", "NULL"}));
}

// A write that fails (the file size limit here, as a full disk would) leaves the old text and
// no temporary file.
TEST_F(WholeFileWriterTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  const std::string path = StudentsOldFile();
  const int result = RunAsStudent([&] {
    LimitFileSize(4);
    return Write(path, kNew);
  });
  EXPECT_EQ(result, error::kDiskFull);
  EXPECT_EQ(Read("T1B"), kOld);
  EXPECT_EQ(Names(), std::set<std::string>{"T1B"});
}

// What a privileged writer finds at the name when it opens it decides, whatever was there when
// its caller looked.
TEST_F(WholeFileWriterTest, AnOwnFileWriteRefusesWhatSomeoneElseLaidThere) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to lay files of another user";
  const uid_t other = StudentUser().uid;
  Put("target", kOld);
  const struct {
    const char* what;
    std::function<void()> lay;
  } cases[] = {
      {"another user's file",
       [&] {
         Put("report", kOld);
         ASSERT_EQ(::chown(Path("report").c_str(), other, other), 0);
       }},
      {"a second name of another file",
       [&] { ASSERT_EQ(::link(Path("target").c_str(), Path("report").c_str()), 0); }},
      {"another user's link",
       [&] {
         ASSERT_EQ(::symlink(Path("target").c_str(), Path("report").c_str()), 0);
         ASSERT_EQ(::lchown(Path("report").c_str(), other, other), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(Path("report"));
    c.lay();
    int number = 0;
    try {
      WriteOwnWholeFile(Path("report"), kNew, 0600);
    } catch (const ProgramError& e) {
      number = e.number;
    }
    EXPECT_EQ(number, error::kNotPermitted);
    EXPECT_EQ(Read("target"), kOld);
    // A writer in parts refuses it when it is made, before any part is written.
    number = 0;
    try {
      WholeFileWriter writer(Path("report"), OwnFileOnly{0600});
    } catch (const ProgramError& e) {
      number = e.number;
    }
    EXPECT_EQ(number, error::kNotPermitted);
    EXPECT_EQ(Read("target"), kOld);
    EXPECT_EQ(Names(), (std::set<std::string>{"report", "target"}));
  }
  fs::remove(Path("report"));
  WriteOwnWholeFile(Path("report"), kNew, 0600);
  EXPECT_EQ(Read("report"), kNew);
  EXPECT_EQ(
      Stat("report").st_mode & 0777, 0600u & ~[] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
      }());
}

// A text written in parts: the file keeps its old text until the commit, then holds the parts
// joined; a writer let go before it leaves the old file and nothing beside, also where the
// file has other names and so is written in place.
TEST_F(WholeFileWriterTest, AWriteInPartsReplacesTheFileOnlyWhenCommitted) {
  const std::string parts[] = {"C\r\n", std::string(100000, 'x'), "", "P\r\n"};
  const std::string joined = parts[0] + parts[1] + parts[2] + parts[3];
  Put("T1B", kOld);
  Put("LINKED", kOld);
  fs::create_hard_link(Path("LINKED"), Path("OTHER"));
  const std::set<std::string> names{"LINKED", "OTHER", "T1B"};
  for (const char* name : {"T1B", "LINKED", "NEW"}) {
    SCOPED_TRACE(name);
    const auto as_it_was = [&] {
      return name == std::string("NEW") ? !fs::exists(Path(name)) : Read(name) == kOld;
    };
    {
      WholeFileWriter abandoned(Path(name));
      for (const std::string& part : parts) abandoned.Append(part);
    }
    EXPECT_EQ(Names(), names);
    EXPECT_TRUE(as_it_was());
    WholeFileWriter writer(Path(name));
    for (const std::string& part : parts) {
      writer.Append(part);
      EXPECT_TRUE(as_it_was());
    }
    writer.Commit();
    EXPECT_EQ(Read(name), joined);
    fs::remove(Path("NEW"));
  }
  EXPECT_EQ(Read("OTHER"), joined);
  EXPECT_EQ(Names(), names);
}

// A part that cannot be written (the file size limit here, as a full disk would) fails the
// write: the old text stays, the temporary file is gone, and nothing more is taken.
TEST_F(WholeFileWriterTest, AFailedPartLeavesTheOldFileAndNoTemporary) {
  const std::string path = StudentsOldFile();
  const int result = RunAsStudent([&] {
    LimitFileSize(1000);
    WholeFileWriter writer(path);
    writer.Append(std::string(600, 'x'));
    int failed = 0;
    try {
      writer.Append(std::string(600, 'y'));
    } catch (const ProgramError& e) {
      failed = e.number;
    }
    try {
      writer.Commit();
      return -1;
    } catch (const ProgramError&) {
    }
    return failed;
  });
  EXPECT_EQ(result, error::kDiskFull);
  EXPECT_EQ(Read("T1B"), kOld);
  EXPECT_EQ(Names(), std::set<std::string>{"T1B"});
}

// A write in parts takes a while: another write of the file meanwhile takes away only its own
// leftovers, never the temporary file of a writer at work, and the later commit wins.
TEST_F(WholeFileWriterTest, AnotherWriteMeanwhileLeavesTheWriterAtWorkAlone) {
  Put("T1B", kOld);
  WholeFileWriter slow(Path("T1B"));
  slow.Append("slow\r\n");
  EXPECT_EQ(Names().size(), 2u);
  ASSERT_EQ(Write(Path("T1B"), kNew), 0);
  EXPECT_EQ(Read("T1B"), kNew);
  EXPECT_EQ(Names().size(), 2u);
  slow.Append("done\r\n");
  slow.Commit();
  EXPECT_EQ(Read("T1B"), "slow\r\ndone\r\n");
  EXPECT_EQ(Names(), std::set<std::string>{"T1B"});
}

TEST(TemporaryFileNameTest, OnlyTheWritersOwnPattern) {
  const struct {
    const char* entry;
    bool ours;
  } cases[] = {{".T1B~Ab3dE9", true},   {".T1B~12345", true},
               {".T1B~", false},        {".T1B~ab.c", false},
               {"T1B~Ab3dE9", false},   {".T1A~Ab3dE9", false},
               {".T1BX~Ab3dE9", false}, {"..T1B~Ab3dE9", false},
               {".T1B~Ab3dE9~", false}, {".T1B~AAAAAAAAAAAAAAAAA", false}};
  for (const auto& c : cases) EXPECT_EQ(IsTemporaryFileOf(c.entry, "T1B"), c.ours) << c.entry;
}

}  // namespace
}  // namespace program
