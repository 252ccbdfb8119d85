#include "launcher/student_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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

std::string MakeStudentFolder(const std::string& folder) {
  const std::filesystem::path target = std::filesystem::path(folder).lexically_normal();
  std::filesystem::path so_far;
  for (const auto& part : target) {
    so_far /= part;
    if (part.empty() || part == "/" || part == "." || part == "..") continue;
    // chmod as well, so that a strict umask cannot leave the student without access.
    if (::mkdir(so_far.c_str(), 0700) == 0 && ::chmod(so_far.c_str(), 0700) == 0) continue;
    const int error = errno;
    struct stat info;
    if (error == EEXIST && ::stat(so_far.c_str(), &info) == 0) {
      if (S_ISDIR(info.st_mode)) continue;
      return so_far.string() + " is not a folder";
    }
    return "cannot make " + so_far.string() + ": " + std::strerror(error);
  }
  return {};
}

}  // namespace launcher
