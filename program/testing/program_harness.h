#pragma once

#include <functional>
#include <set>
#include <string>

#include "console/console.h"
#include "console/testing/test_console.h"
#include "program/directory_file_system.h"
#include "program/run_program.h"
#include "program/testing/fault_injecting_file_system.h"
#include "program/testing/recording_launcher.h"

namespace program {

// How a test's run of a program ended: as a program's run ends, or in what only the test
// doubles bring about.
struct RunOutcome {
  enum class Kind {
    kHandedOver,  // the recording launcher recorded a hand-over
    kEnded,       // End, or Run returned
    kWaiting,     // the test console had no more keys to give
    kClosed,      // the terminal went away or a stop signal came
  };
  Kind kind = Kind::kEnded;
  std::string program;  // kHandedOver
  int status = 0;       // kEnded
  int signal = 0;       // kClosed
  int restarts = 0;
};

}  // namespace program

namespace program::test_support {

// A folder under /tmp for one test, removed with everything in it afterwards.
class TemporaryDirectory {
 public:
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// RunProgram for a test: a run that waits for a key the test console does not hold ends there,
// as kWaiting, and the test can look at the screen.
RunOutcome RunUntilWaiting(console::Console& console, FileSystem& files, ProgramLauncher& launcher,
                           const FrameSettings& settings, const ProgramFactory& make_program);

// Everything a test needs to run a program as a student would meet it: the test console, a
// folder of data files (with faults to inject), and a launcher that records hand-overs.
class ProgramHarness {
 public:
  explicit ProgramHarness(std::set<std::string> installed = RecordingLauncher::AllPrograms())
      : launcher(std::move(installed)) {}

  RunOutcome Run(const FrameSettings& settings, const ProgramFactory& make_program) {
    return RunUntilWaiting(console, files, launcher, settings, make_program);
  }
  // Runs a function as the whole program.
  RunOutcome RunBody(const FrameSettings& settings, std::function<void(Frame&)> body);

  void WriteFile(const std::string& name, const std::string& bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool FileExists(const std::string& name) const;
  std::string PathOf(const std::string& name) const { return folder.path() + "/" + name; }

  const console::Screen& screen() const { return console.screen(); }
  std::string Row(int row) const { return screen().RowText(row); }
  // Text of `length` cells from (row, col).
  std::string Text(int row, int col, int length) const { return screen().TextAt(row, col, length); }
  console::ColorPair ColorAt(int row, int col) const { return screen().At(row, col).color; }

  console::TestConsole keys;
  console::Console console{keys};
  TemporaryDirectory folder;
  DirectoryFileSystem disk{folder.path()};
  FaultInjectingFileSystem files{disk};
  RecordingLauncher launcher;
};

}  // namespace program::test_support
