/*
 * Runs the directory file system on real files in a folder of the harness and checks what is read,
 * what stays on disk and which error number comes out. ErrorOf turns a raised ProgramError into
 * its number, so failures are compared like values. The writing tests turn on Close, the step at
 * which new text replaces the old.
 */
#include "program/directory_file_system.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>

#include "program/program_error.h"
#include "program/testing/program_harness.h"

namespace program {
namespace {

using test_support::ProgramHarness;

// 0 means that nothing was raised; an exception of another type passes through and fails the test.
int ErrorOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const ProgramError& e) {
    return e.number;
  }
  return 0;
}

TEST(DirectoryFileSystemTest, LinesEndWithCrLfOrALoneLf) {
  ProgramHarness h;
  h.WriteFile("F", "one\r\ntwo\nthree");
  auto file = h.disk.OpenForReading("F");
  EXPECT_FALSE(file->AtEnd());
  EXPECT_EQ(file->ReadLine(), "one");
  EXPECT_EQ(file->ReadLine(), "two");
  EXPECT_EQ(file->ReadLine(), "three");
  EXPECT_TRUE(file->AtEnd());
  EXPECT_EQ(ErrorOf([&] { file->ReadLine(); }), error::kPastEnd);
}

TEST(DirectoryFileSystemTest, ItemsSkipLeadingBlanksAndSplitAtCommas) {
  ProgramHarness h;
  // Five items: the line with only CR LF gives "", the blanks around b go, and so do those after
  // P. The last line end is consumed with P, so no sixth, empty item follows.
  h.WriteFile("T1B", "A\r\n\r\n  b , C\r\nP  \r\n");
  auto file = h.disk.OpenForReading("T1B");
  const char* expected[] = {"A", "", "b", "C", "P"};
  for (const char* item : expected) EXPECT_EQ(file->ReadItem(), item);
  EXPECT_EQ(ErrorOf([&] { file->ReadItem(); }), error::kPastEnd);
}

TEST(DirectoryFileSystemTest, AnEmptyFileIsAtEndAtOnce) {
  ProgramHarness h;
  h.WriteFile("E", "");
  EXPECT_TRUE(h.disk.OpenForReading("E")->AtEnd());
}

TEST(DirectoryFileSystemTest, MissingFileAndUnusableNamesRaiseTheirNumbers) {
  ProgramHarness h;
  EXPECT_EQ(ErrorOf([&] { h.disk.OpenForReading("NONE"); }), error::kNotFound);
  EXPECT_EQ(ErrorOf([&] { h.disk.OpenForReading("../etc"); }), error::kBadName);
}

// Names that stand for something other than a plain file are refused at once, before anything
// is read: an open of a named pipe would wait for a writer for ever, /dev/zero never ends.
TEST(DirectoryFileSystemTest, WhatIsNotAPlainFileIsRefusedWithoutWaiting) {
  ProgramHarness h;
  ASSERT_EQ(::mkfifo(h.PathOf("FIFO").c_str(), 0600), 0);
  // A relative target is looked up from the link's own folder, so this leads to the pipe beside
  // it.
  std::filesystem::create_symlink("FIFO", h.PathOf("LINK_TO_FIFO"));
  std::filesystem::create_symlink("/dev/zero", h.PathOf("ZERO"));
  std::filesystem::create_symlink("/dev/null", h.PathOf("NULL"));
  std::filesystem::create_directory(h.PathOf("DIR"));
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = h.PathOf("SOCKET");
  // Being strictly shorter leaves at least one zero byte of sun_path after the copy, which adds no
  // terminator itself.
  ASSERT_LT(socket_path.size(), sizeof(address.sun_path));
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // A read that hangs or spins ends the test binary instead of the whole run.
  ::alarm(20);
  for (const char* name : {"FIFO", "LINK_TO_FIFO", "ZERO", "NULL", "DIR", "SOCKET"}) {
    EXPECT_EQ(ErrorOf([&] { h.disk.OpenForReading(name); }), error::kBadName) << name;
  }
  ::alarm(0);
  ::close(listening);
}

TEST(DirectoryFileSystemTest, WritingReplacesTheFileOnlyWhenClosedAndKeepsItsMode) {
  ProgramHarness h;
  h.WriteFile("T1B", "old\r\n");
  ::chmod(h.PathOf("T1B").c_str(), 0640);
  auto out = h.disk.OpenForWriting("T1B");
  out->WriteLine("A");
  // WriteLine only gathers text, so the old content must still be there.
  EXPECT_EQ(h.ReadFile("T1B"), "old\r\n");
  out->WriteLine("-");
  out->Close();
  EXPECT_EQ(h.ReadFile("T1B"), "A\r\n-\r\n");
  struct stat info;
  ASSERT_EQ(::stat(h.PathOf("T1B").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  // One entry left means that no temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(h.folder.path()), {}), 1);
}

TEST(DirectoryFileSystemTest, AFileNeverClosedLeavesTheOldOneAsItWas) {
  ProgramHarness h;
  h.WriteFile("T1B", "old\r\n");
  {
    auto out = h.disk.OpenForWriting("T1B");
    out->WriteLine("new");
  }
  EXPECT_EQ(h.ReadFile("T1B"), "old\r\n");
}

TEST(DirectoryFileSystemTest, WritingThroughASymbolicLinkReplacesItsTarget) {
  ProgramHarness h;
  h.WriteFile("REAL", "old\r\n");
  std::filesystem::create_symlink(h.PathOf("REAL"), h.PathOf("T1A"));
  auto out = h.disk.OpenForWriting("T1A");
  out->WriteLine("B");
  out->Close();
  // A rename onto T1A itself would put a plain file in the link's place and leave REAL old.
  EXPECT_TRUE(std::filesystem::is_symlink(h.PathOf("T1A")));
  EXPECT_EQ(h.ReadFile("REAL"), "B\r\n");
}

TEST(ErrorNumbersTest, OperatingSystemErrorsMapToTheirNumbers) {
  const struct {
    int errno_value;
    // Several errno values share a number: a full disk and a used-up quota both give 61, a
    // read-only file system and a refused permission both 70.
    int number;
  } cases[] = {{ENOENT, 53},    {ENOSPC, 61}, {EDQUOT, 61}, {EROFS, 70},  {EACCES, 70},
               {ENOMEDIUM, 71}, {ENXIO, 71},  {EIO, 57},    {EMFILE, 67}, {EBADF, 75}};
  for (const auto& c : cases) EXPECT_EQ(error::FromErrno(c.errno_value), c.number) << c.errno_value;
}

}  // namespace
}  // namespace program
