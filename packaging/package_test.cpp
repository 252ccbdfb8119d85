// The Debian package made by CPack from this build: unpacked into a temporary root, its
// launcher brings up the main menu; lintian finds no error in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "program/testing/program_harness.h"
#include "program/testing/run_command.h"
#include "tests/e2e/menu_screens.h"
#include "tests/e2e/pty_session.h"

namespace {
namespace fs = std::filesystem;
using program::test_support::CommandResult;
using program::test_support::RunCommand;

// Standard error with standard output, for the messages of a failed step.
const program::test_support::CommandOptions kOutputTogether{.error_with_output = true};

class PackageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    output_ = new program::test_support::TemporaryDirectory;
    const CommandResult made = RunCommand(
        {CPACK_COMMAND, "--config", COURSE_BUILD_DIR "/CPackConfig.cmake", "-B", output_->path()},
        kOutputTogether);
    ASSERT_EQ(made.status, 0) << made.out;
    package_ = output_->path() + "/sat-course_" COURSE_VERSION "_" + Architecture() + ".deb";
    ASSERT_TRUE(fs::is_regular_file(package_)) << made.out;
  }
  static void TearDownTestSuite() {
    delete output_;
    output_ = nullptr;
  }

  static std::string Architecture() {
    std::string architecture = RunCommand({"dpkg", "--print-architecture"}).out;
    while (!architecture.empty() && architecture.back() == '\n') architecture.pop_back();
    return architecture;
  }

  static program::test_support::TemporaryDirectory* output_;
  static std::string package_;
};

program::test_support::TemporaryDirectory* PackageTest::output_ = nullptr;
std::string PackageTest::package_;

TEST_F(PackageTest, DependsOnWhatItsProgramsLinkAndUnpacksToACourseThatStarts) {
  const std::string depends = RunCommand({"dpkg-deb", "--field", package_, "Depends"}).out;
  for (const char* library : {"libc6", "libstdc++6"}) {
    EXPECT_NE(depends.find(library), std::string::npos) << depends;
  }
  // The programs read the terminfo database themselves (it comes with ncurses-base, which is
  // Essential): nothing of ncurses is linked.
  for (const char* library : {"libtinfo", "libncurses"}) {
    EXPECT_EQ(depends.find(library), std::string::npos) << depends;
  }

  program::test_support::TemporaryDirectory root;
  const CommandResult unpacked = RunCommand({"dpkg", "-x", package_, root.path()}, kOutputTogether);
  ASSERT_EQ(unpacked.status, 0) << unpacked.out;
  EXPECT_TRUE(fs::is_directory(root.path() + "/usr/share/sat-course/course"));

  program::test_support::TemporaryDirectory home;
  e2e::PtyOptions options;
  options.env = {{"HOME", home.path()}, {"SAT_COURSE_DATA", ""}, {"XDG_DATA_HOME", ""}};
  e2e::PtySession s(e2e::Command{{root.path() + "/usr/bin/sat-course"}}, home.path(), options);
  ASSERT_TRUE(e2e::menu_screens::WaitForMainMenu(s));
  s.Send("\x1b");
  ASSERT_TRUE(s.WaitForExit());
  EXPECT_EQ(s.exit_status(), 0);
  EXPECT_TRUE(fs::is_regular_file(home.path() + "/.local/share/sat-course/T1B"));
}

TEST_F(PackageTest, ShipsTheAccommodationsFileAsAConfigurationFileThatGrantsNothing) {
  const CommandResult control = RunCommand(
      {"sh", "-c", "dpkg-deb --ctrl-tarfile '" + package_ + "' | tar -xOf - ./conffiles"});
  EXPECT_EQ(control.out, "/etc/sat-course/accommodations\n");
  const std::string listing = RunCommand({"dpkg-deb", "--contents", package_}).out;
  EXPECT_NE(listing.find("-rw-r--r-- root/root"), std::string::npos);
  const std::size_t entry = listing.find("./etc/sat-course/accommodations\n");
  ASSERT_NE(entry, std::string::npos) << listing;
  const std::size_t line = listing.rfind('\n', entry) + 1;
  EXPECT_EQ(listing.substr(line, 20), "-rw-r--r-- root/root") << listing.substr(line, entry - line);

  // A commented example: the checker finds no line to tell of, only that the unpacked copy
  // lies where the test would not trust it.
  program::test_support::TemporaryDirectory root;
  ASSERT_EQ(RunCommand({"dpkg", "-x", package_, root.path()}).status, 0);
  const std::string example = root.path() + "/etc/sat-course/accommodations";
  const CommandResult checked = RunCommand(
      {root.path() + "/usr/bin/course-check", "--accommodations", example}, kOutputTogether);
  EXPECT_EQ(checked.status, 0) << checked.out;
  EXPECT_NE(checked.out.find(example + ": warning: the file lies in "), std::string::npos)
      << checked.out;
  EXPECT_NE(checked.out.find("course-check: no errors and 1 warning in "), std::string::npos)
      << checked.out;
}

TEST_F(PackageTest, LintianFindsNoError) {
  if (RunCommand({"sh", "-c", "command -v lintian"}).status != 0) {
    GTEST_SKIP() << "lintian is not installed (scripts/install-packages installs it)";
  }
  const CommandResult linted =
      RunCommand({"lintian", "--fail-on", "error", package_}, kOutputTogether);
  EXPECT_EQ(linted.status, 0) << linted.out;
}

}  // namespace
