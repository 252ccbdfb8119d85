#include "launcher/student_folder.h"

#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace launcher {
namespace {

std::optional<std::string> NonEmpty(const EnvironmentLookup& environment, const char* name) {
  std::optional<std::string> value = environment(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace

EnvironmentLookup ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value != nullptr) return std::string(value);
    // A session without HOME (started by a service, say) still has the account's home.
    if (name == "HOME") {
      if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir) {
        return std::string(account->pw_dir);
      }
    }
    return std::nullopt;
  };
}

std::optional<std::string> DefaultStudentFolder(const EnvironmentLookup& environment) {
  if (auto data = NonEmpty(environment, "SAT_COURSE_DATA")) return data;
  if (auto xdg = NonEmpty(environment, "XDG_DATA_HOME"); xdg && xdg->front() == '/') {
    return (std::filesystem::path(*xdg) / "sat-course").string();
  }
  if (auto home = NonEmpty(environment, "HOME")) {
    return (std::filesystem::path(*home) / ".local/share/sat-course").string();
  }
  return std::nullopt;
}

std::string MakeStudentFolder(const std::string& folder, const ParentCheck& check_parent) {
  const std::filesystem::path target = std::filesystem::path(folder).lexically_normal();
  std::vector<std::filesystem::path> parts(target.begin(), target.end());
  std::filesystem::path so_far;
  // A folder this call made is the student's alone: nothing below it needs a check.
  bool made_parent = false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::filesystem::path& part = parts[i];
    const std::filesystem::path parent = so_far.empty() ? "." : so_far;
    so_far /= part;
    if (part.empty() || part == "/" || part == "." || part == "..") continue;
    struct stat info;
    // An existing folder is passed over without a mkdir, which could land elsewhere than the
    // name just looked at if a link on the way changed in between.
    if (!made_parent && ::stat(so_far.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) continue;
      return so_far.string() + " is not a folder";
    }
    if (!made_parent && check_parent && errno == ENOENT) {
      char resolved[PATH_MAX];
      if (::realpath(parent.c_str(), resolved) == nullptr) {
        return "cannot find " + parent.string() + ": " + std::strerror(errno);
      }
      // Named by the real path it will have, as the check names an existing course folder.
      std::filesystem::path course = resolved;
      for (std::size_t j = i; j < parts.size(); ++j) {
        if (!parts[j].empty()) course /= parts[j];
      }
      if (std::string problem = check_parent(parent.string(), course.lexically_normal().string());
          !problem.empty()) {
        return problem;
      }
      so_far = std::filesystem::path(resolved) / part;
    }
    // chmod as well, so that a strict umask cannot leave the student without access.
    if (::mkdir(so_far.c_str(), 0700) == 0 && ::chmod(so_far.c_str(), 0700) == 0) {
      made_parent = true;
      continue;
    }
    const int error = errno;
    made_parent = false;
    if (error == EEXIST && ::stat(so_far.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) continue;
      return so_far.string() + " is not a folder";
    }
    return "cannot make " + so_far.string() + ": " + std::strerror(error);
  }
  return {};
}

}  // namespace launcher
