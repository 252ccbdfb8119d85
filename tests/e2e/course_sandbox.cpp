#include "tests/e2e/course_sandbox.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/pty/shell_programs.h"

namespace e2e {
namespace fs = std::filesystem;

namespace {

constexpr fs::perms kExecutable = fs::perms::owner_all | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read |
                                  fs::perms::others_exec;

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    throw std::runtime_error(std::string(name) + " is not set: run the tests through ctest");
  }
  return value;
}

}  // namespace

std::string CourseBinDir() {
  return FromEnvironment("COURSE_BIN_DIR");
}
std::string CourseSourceDir() {
  return FromEnvironment("COURSE_SOURCE_DIR");
}

CourseSandbox::CourseSandbox(const std::vector<std::string>& programs) {
  std::string pattern = (fs::temp_directory_path() / "course-e2e-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  fs::create_directory(programs_dir());
  fs::create_directory(data_dir());
  const fs::path bin = CourseBinDir();
  for (const std::string& name : programs) {
    // A copy, not a link: the program looks for its fellows next to its own real file.
    fs::copy_file(bin / name, ProgramPath(name));
    fs::permissions(ProgramPath(name), kExecutable);
  }
}

CourseSandbox::~CourseSandbox() {
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void CourseSandbox::InstallStandIn(const std::string& name, const std::string& script) const {
  pty::WriteShellProgram(ProgramPath(name), script);
}

void CourseSandbox::CopyCourseData() const {
  for (const auto& entry : fs::directory_iterator(fs::path(CourseSourceDir()) / "course")) {
    if (entry.is_regular_file()) {
      fs::copy_file(entry.path(), fs::path(data_dir()) / entry.path().filename(),
                    fs::copy_options::overwrite_existing);
    }
  }
}

void CourseSandbox::WriteDataFile(const std::string& name, const std::string& bytes) const {
  std::ofstream out(data_dir() + "/" + name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string CourseSandbox::ReadDataFile(const std::string& name) const {
  std::ifstream in(data_dir() + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool CourseSandbox::HasDataFile(const std::string& name) const {
  return fs::exists(data_dir() + "/" + name);
}

std::unique_ptr<PtySession> CourseSandbox::Start(const std::string& program,
                                                 PtyOptions options) const {
  return std::make_unique<PtySession>(ProgramPath(program), data_dir(), std::move(options));
}

}  // namespace e2e
