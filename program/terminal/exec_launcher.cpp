#include "program/terminal/exec_launcher.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "program/program_error.h"
#include "program/upper_case.h"

namespace program {
namespace {

std::string DirectoryOfOwnExecutable() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path().string();
}

}  // namespace

ExecLauncher::ExecLauncher() : directory_(DirectoryOfOwnExecutable()) {}

std::optional<std::string> ExecLauncher::Find(const std::string& name) const {
  if (directory_.empty() || name.empty() || name.find('/') != std::string::npos)
    return std::nullopt;
  const std::string wanted = UpperCase(name);
  std::optional<std::string> best;  // file name
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
    const std::string file = entry.path().filename().string();
    if (UpperCase(file) != wanted) continue;
    std::error_code status_error;
    if (!std::filesystem::is_regular_file(entry.path(), status_error)) continue;
    if (file == name) return entry.path().string();
    if (!best || file < *best) best = file;
  }
  if (!best) return std::nullopt;
  return (std::filesystem::path(directory_) / *best).string();
}

void ExecLauncher::Start(const std::string& name) {
  const std::optional<std::string> path = Find(name);
  if (!path) throw ProgramError{error::kNotFound};
  const std::string program_name = std::filesystem::path(*path).filename().string();
  char* const arguments[] = {const_cast<char*>(program_name.c_str()), nullptr};
  ::execv(path->c_str(), arguments);
  throw ProgramError{error::FromErrno(errno)};
}

}  // namespace program
