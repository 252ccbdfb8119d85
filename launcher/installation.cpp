/*
 * Looks for the course at fixed places relative to the launcher's own folder, by asking the file
 * system. OwnFolder gives an empty string when the link cannot be read, and FindInstallation turns
 * an empty folder into no result, so one can feed the other.
 */
#include "launcher/installation.h"

#include <unistd.h>

#include <filesystem>

namespace launcher {
namespace fs = std::filesystem;
namespace {

bool HoldsFirstProgram(const fs::path& folder) {
  std::error_code error;
  const fs::path program = folder / kFirstProgram;
  return fs::is_regular_file(program, error) && ::access(program.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<Installation> FindInstallation(const std::string& bin) {
  if (bin.empty()) return std::nullopt;
  const fs::path prefix = fs::path(bin).parent_path();
  Installation found;
  for (const fs::path& candidate : {prefix / "libexec/sat-course", fs::path(bin)}) {
    if (HoldsFirstProgram(candidate)) {
      found.programs = candidate.lexically_normal().string();
      break;
    }
  }
  if (found.programs.empty()) return std::nullopt;
  std::error_code error;
  const fs::path course = prefix / "share/sat-course/course";
  // Missing course files still count as a find, with course left empty, because RunLauncher
  // accepts a course folder named by option.
  if (fs::is_directory(course, error)) found.course = course.lexically_normal().string();
  return found;
}

std::string OwnFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path().string();
}

}  // namespace launcher
