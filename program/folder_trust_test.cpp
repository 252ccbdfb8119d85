/*
 * Runs CheckFolderTrust on real folders in a temporary directory, with modes set exactly. One test
 * shows where the walk upwards stops; the other pins the text of the problems. The folders belong
 * to the running user, so the verdicts turn on the mode bits.
 */
#include "program/folder_trust.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "program/testing/program_harness.h"

namespace program {
namespace {
namespace fs = std::filesystem;

// chmod is needed because the umask trims the mode of a new folder: under 022, 0777 would become
// 0755.
std::string Folder(const std::string& path, mode_t mode) {
  fs::create_directory(path);
  EXPECT_EQ(::chmod(path.c_str(), mode), 0);
  return path;
}

// The folders above the home folder are the system's business, not the student's: the check
// stops there, and goes on up to the root for a folder outside the home.
TEST(FolderTrustTest, StopsAtTheHomeFolderAndChecksItToo) {
  test_support::TemporaryDirectory scratch;
  const std::string open = Folder(scratch.path() + "/open", 0777);
  const std::string home = Folder(open + "/home", 0700);
  const std::string data = Folder(home + "/data", 0700);
  const uid_t me = ::geteuid();

  EXPECT_TRUE(CheckFolderTrust(data, me, home).trusted);
  EXPECT_TRUE(CheckFolderTrust(data, me, home + "/").trusted) << "the home as it is spelt";
  // data is not below this home, so the walk goes from data through home to open and fails there
  // on mode 0777.
  const FolderTrust outside = CheckFolderTrust(data, me, "/elsewhere");
  EXPECT_FALSE(outside.trusted);
  EXPECT_NE(outside.problem.find("the folder " + open + " above"), std::string::npos)
      << outside.problem;
  EXPECT_FALSE(CheckFolderTrust(data, me, "").trusted);
  EXPECT_FALSE(CheckFolderTrust(data, me, "relative/home").trusted);

  // 0775 adds the group write bit. data still passes, and home is examined before the walk ends at
  // it.
  ASSERT_EQ(::chmod(home.c_str(), 0775), 0);
  const FolderTrust loose_home = CheckFolderTrust(data, me, home);
  EXPECT_FALSE(loose_home.trusted);
  EXPECT_NE(loose_home.problem.find("the folder " + home + " above"), std::string::npos)
      << loose_home.problem;
}

TEST(FolderTrustTest, NamesTheRealFolderAndShowsControlBytesAsText) {
  test_support::TemporaryDirectory scratch;
  const std::string odd = Folder(scratch.path() + "/a\x1b]0;x\a", 0777);
  // The link is the running user's own, so it passes the link check and its target is judged.
  fs::create_directory_symlink(odd, scratch.path() + "/link");
  const FolderTrust trust = CheckFolderTrust(scratch.path() + "/link", ::geteuid(), "");
  EXPECT_FALSE(trust.trusted);
  EXPECT_EQ(trust.real_path, odd);
  EXPECT_EQ(trust.problem, "the course folder " + scratch.path() +
                               "/a\\x1b]0;x\\x07 may be written by others (mode 0777); make it "
                               "writable by you alone with 'chmod go-w " +
                               scratch.path() + "/a\\x1b]0;x\\x07'");
  // lstat fails in the search for links, which then reports none; the message comes from the
  // failed realpath.
  const FolderTrust gone = CheckFolderTrust(scratch.path() + "/none", ::geteuid(), "");
  EXPECT_FALSE(gone.trusted);
  EXPECT_EQ(gone.problem,
            "cannot find the course folder " + scratch.path() + "/none: No such file or directory");
}

}  // namespace
}  // namespace program
