#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/pty_session.h"

namespace e2e {

// The folder the build puts the programs in (COURSE_BIN_DIR), and the source tree
// (COURSE_SOURCE_DIR); both come from the test's environment.
std::string CourseBinDir();
std::string CourseSourceDir();

// A folder of its own for one end-to-end test, removed afterwards: copies of the named
// programs from the build in bin/ (a hand-over finds its target next to the running program,
// so only the copied programs can be started), and data/, the folder they run in.
class CourseSandbox {
 public:
  explicit CourseSandbox(const std::vector<std::string>& programs);
  ~CourseSandbox();
  CourseSandbox(const CourseSandbox&) = delete;
  CourseSandbox& operator=(const CourseSandbox&) = delete;

  const std::string& root() const { return root_; }
  std::string programs_dir() const { return root_ + "/bin"; }
  std::string data_dir() const { return root_ + "/data"; }
  std::string ProgramPath(const std::string& name) const { return programs_dir() + "/" + name; }

  // A shell script in bin/ under a program's name, to stand in for a program that a test
  // does not run for real: it shows that a hand-over reached it, and what it found.
  void InstallStandIn(const std::string& name, const std::string& script) const;

  // Every file of the shipped course data into data/.
  void CopyCourseData() const;
  void WriteDataFile(const std::string& name, const std::string& bytes) const;
  std::string ReadDataFile(const std::string& name) const;
  bool HasDataFile(const std::string& name) const;

  // Runs one of the copied programs in a pseudo-terminal, in data/.
  std::unique_ptr<PtySession> Start(const std::string& program, PtyOptions options = {}) const;

 private:
  std::string root_;
};

}  // namespace e2e
