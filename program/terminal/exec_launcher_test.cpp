#include "program/terminal/exec_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "program/program_error.h"
#include "program/testing/program_harness.h"
#include "tests/pty/shell_programs.h"

namespace program {
namespace {

TEST(ExecLauncherTest, FindsNamesWithoutRegardToCase) {
  test_support::TemporaryDirectory bin;
  pty::WriteShellProgram(bin.path() + "/ZORIN", "");
  pty::WriteShellProgram(bin.path() + "/marsov", "");
  ::mkdir((bin.path() + "/MARSO").c_str(), 0755);  // a folder is no program
  const ExecLauncher launcher(bin.path());

  struct FindCase {
    const char* name;
    std::optional<std::string> expected;
  };
  const FindCase cases[] = {
      {"ZORIN", bin.path() + "/ZORIN"}, {"zorin", bin.path() + "/ZORIN"},
      {"Zorin", bin.path() + "/ZORIN"}, {"MARSOV", bin.path() + "/marsov"},
      {"MARSO", std::nullopt},          {"VELKB", std::nullopt},
      {"../ZORIN", std::nullopt},       {"", std::nullopt},
  };
  for (const FindCase& c : cases) EXPECT_EQ(launcher.Find(c.name), c.expected) << c.name;
}

TEST(ExecLauncherTest, PrefersTheExactName) {
  test_support::TemporaryDirectory bin;
  pty::WriteShellProgram(bin.path() + "/Marso", "");
  pty::WriteShellProgram(bin.path() + "/MARSO", "");
  pty::WriteShellProgram(bin.path() + "/marso", "");
  const ExecLauncher launcher(bin.path());
  EXPECT_EQ(launcher.Find("marso"), bin.path() + "/marso");
  EXPECT_EQ(launcher.Find("MARSO"), bin.path() + "/MARSO");
  EXPECT_EQ(launcher.Find("mArSo"), bin.path() + "/MARSO") << "the first in name order";
}

TEST(ExecLauncherTest, NeverLooksInTheCurrentDirectory) {
  test_support::TemporaryDirectory bin;
  test_support::TemporaryDirectory data;
  pty::WriteShellProgram(data.path() + "/MARSOV", "");
  const std::string was = std::filesystem::current_path();
  std::filesystem::current_path(data.path());
  ExecLauncher launcher(bin.path());
  EXPECT_FALSE(launcher.Find("MARSOV"));
  int number = 0;
  try {
    launcher.Start("MARSOV");
  } catch (const ProgramError& e) {
    number = e.number;
  }
  std::filesystem::current_path(was);
  EXPECT_EQ(number, error::kNotFound);
}

TEST(ExecLauncherTest, StartFailuresAreErrorNumbers) {
  test_support::TemporaryDirectory bin;
  std::ofstream(bin.path() + "/MARSOM") << "not a program\n";  // not executable
  ExecLauncher launcher(bin.path());
  struct StartCase {
    const char* name;
    int expected;
  };
  // Even root may only run a file with an execute bit; none is set here.
  const StartCase cases[] = {{"MARSOT", error::kNotFound}, {"marsom", error::kNotPermitted}};
  for (const StartCase& c : cases) {
    int number = 0;
    try {
      launcher.Start(c.name);
    } catch (const ProgramError& e) {
      number = e.number;
    }
    EXPECT_EQ(number, c.expected) << c.name;
  }
}

TEST(ExecLauncherTest, DefaultDirectoryIsThatOfTheOwnExecutable) {
  const ExecLauncher launcher;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(launcher.directory(), self.parent_path().string());
  EXPECT_EQ(launcher.Find(self.filename().string()), self.string());
}

}  // namespace
}  // namespace program
