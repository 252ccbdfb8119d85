#include "velkb/accommodations_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "program/testing/program_harness.h"

namespace velkb {
namespace {

namespace fs = std::filesystem;

// An installation under a temporary folder: <root>/etc/sat-course/accommodations, owned by
// the user running the test, who stands in for root.
struct Installation {
  Installation() {
    fs::create_directories(folder());
    fs::permissions(root.path(), fs::perms(0755));
    fs::permissions(root.path() + "/etc", fs::perms(0755));
    fs::permissions(folder(), fs::perms(0755));
    Write("kim 1.5\n");
  }
  std::string folder() const { return root.path() + "/etc/sat-course"; }
  std::string file() const { return folder() + "/accommodations"; }
  AccommodationsSource Source() const { return {file(), ::geteuid(), root.path()}; }
  void Write(const std::string& bytes) const {
    fs::remove(file());
    std::ofstream(file(), std::ios::binary) << bytes;
    fs::permissions(file(), fs::perms(0644));
  }
  program::test_support::TemporaryDirectory root;
};

TEST(AccommodationsFileTest, ReadsASafeFileAndIgnoresAnyOtherWithItsReason) {
  const struct {
    const char* what;
    std::function<void(const Installation&)> change;
    const char* ignored_because;  // empty: trusted
    bool read;                    // whether it is read even so, for the course checker
  } cases[] = {
      {"safe", [](const Installation&) {}, "", true},
      {"read-only for all",
       [](const Installation& i) { fs::permissions(i.file(), fs::perms(0444)); }, "", true},
      {"writable by its group",
       [](const Installation& i) { fs::permissions(i.file(), fs::perms(0664)); },
       "may be written by others than root", true},
      {"writable by all", [](const Installation& i) { fs::permissions(i.file(), fs::perms(0646)); },
       "may be written by others than root", true},
      {"in a folder its group may write",
       [](const Installation& i) { fs::permissions(i.folder(), fs::perms(0775)); },
       "lies in /etc/sat-course, which may be written by others than root", true},
      {"under a folder all may write",
       [](const Installation& i) { fs::permissions(i.root.path() + "/etc", fs::perms(01777)); },
       "lies in /etc, which may be written by others than root", true},
      {"a link to a safe file",
       [](const Installation& i) {
         fs::rename(i.file(), i.folder() + "/real");
         fs::create_symlink("real", i.file());
       },
       "is a symbolic link", false},
      {"in a linked folder",
       [](const Installation& i) {
         fs::rename(i.folder(), i.root.path() + "/etc/real");
         fs::create_directory_symlink("real", i.folder());
       },
       "lies under /etc/sat-course, which is not a folder", false},
      {"a named pipe",
       [](const Installation& i) {
         fs::remove(i.file());
         ASSERT_EQ(::mkfifo(i.file().c_str(), 0644), 0);
       },
       "is not a plain file", false},
      {"a folder",
       [](const Installation& i) {
         fs::remove(i.file());
         fs::create_directory(i.file());
         fs::permissions(i.file(), fs::perms(0755));
       },
       "is not a plain file", false},
      {"too large",
       [](const Installation& i) { i.Write(std::string(kMaxAccommodationsBytes + 1, '#')); },
       "is larger than 64 KiB", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Installation installation;
    c.change(installation);
    const AccommodationsRead read = ReadAccommodations(installation.Source());
    // The reasons name the folders below the installation's root, as /etc would be.
    std::string because = read.ignored_because;
    for (std::size_t at; (at = because.find(installation.root.path())) != std::string::npos;) {
      because.erase(at, installation.root.path().size());
    }
    EXPECT_EQ(because.substr(0, std::string(c.ignored_because).size()), c.ignored_because)
        << because;
    EXPECT_EQ(read.trusted() != nullptr, *c.ignored_because == '\0');
    EXPECT_EQ(read.accommodations.has_value(), c.read);
    if (read.accommodations) {
      EXPECT_EQ(read.accommodations->lines.size(), 1u);
    }
  }
}

TEST(AccommodationsFileTest, AFileOfAnotherOwnerIsIgnored) {
  Installation installation;
  AccommodationsSource source = installation.Source();
  source.checked_from = installation.file();  // the file alone: its folders are the test's
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(installation.file().c_str(), 4242, 4242), 0);
  } else {
    source.owner = ::geteuid() + 1;  // the file is ours, and we are not root
  }
  const AccommodationsRead read = ReadAccommodations(source);
  EXPECT_FALSE(read.trusted());
  EXPECT_EQ(read.ignored_because, "is not owned by root");
}

TEST(AccommodationsFileTest, AMissingFileGrantsNothingAndSaysNothing) {
  Installation installation;
  fs::remove(installation.file());
  for (const std::string& path :
       {installation.file(), installation.root.path() + "/etc/none/accommodations"}) {
    AccommodationsSource source = installation.Source();
    source.path = path;
    const AccommodationsRead read = ReadAccommodations(source);
    EXPECT_FALSE(read.accommodations) << path;
    EXPECT_EQ(AccommodationsNote(path, read), "") << path;
  }
}

TEST(AccommodationsFileTest, NotesSayWhatIsIgnored) {
  AccommodationsRead ignored;
  ignored.ignored_because = "is not owned by root";
  EXPECT_EQ(AccommodationsNote("/etc/a", ignored),
            "/etc/a is not owned by root; it is ignored and nobody has extended time");
  AccommodationsRead one_bad{ParseAccommodations("kim 2\nlee 9\n"), ""};
  EXPECT_EQ(AccommodationsNote("/etc/a", one_bad),
            "/etc/a: line 2 counts for nothing (course-check --accommodations tells why)");
  AccommodationsRead two_bad{ParseAccommodations("kim\nlee 9\n"), ""};
  EXPECT_EQ(AccommodationsNote("/etc/a", two_bad),
            "/etc/a: 2 lines count for nothing (course-check --accommodations tells why)");
  AccommodationsRead clean{ParseAccommodations("kim 2\n"), ""};
  EXPECT_EQ(AccommodationsNote("/etc/a", clean), "");
}

TEST(AccommodationsFileTest, TheRunningAccountIsTheRealUserWithItsGroups) {
  const std::optional<AccountGroups> account = RunningAccount();
  ASSERT_TRUE(account) << "the test runs under an account with a name";
  EXPECT_FALSE(account->account.empty());
  // The primary group is always among them.
  EXPECT_FALSE(account->groups.empty());

  Installation installation;
  installation.Write("@" + account->groups.front() + " 2\n");
  EXPECT_EQ(TimeForRunningStudent(installation.Source()).time, engine::TestTime::Scaled(200));
  installation.Write("@" + account->groups.front() + " 2\n" + account->account + " untimed\n");
  EXPECT_EQ(TimeForRunningStudent(installation.Source()).time, engine::TestTime::Untimed());
  installation.Write("nobody-here-at-all 2\n");
  const TimeOfThisStudent none = TimeForRunningStudent(installation.Source());
  EXPECT_EQ(none.time, engine::TestTime::Standard());
  EXPECT_EQ(none.note, "");
}

TEST(AccommodationsFileTest, TheInstalledFileIsUnderEtcAndBelongsToRoot) {
  const AccommodationsSource installed = InstalledAccommodations();
  EXPECT_EQ(installed.path, "/etc/sat-course/accommodations");
  EXPECT_EQ(installed.owner, 0u);
  EXPECT_EQ(installed.checked_from, "/");
}

}  // namespace
}  // namespace velkb
