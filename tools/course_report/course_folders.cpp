#include "tools/course_report/course_folders.h"

#include <glob.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace course_report {
namespace {

namespace fs = std::filesystem;

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The last name of the path, with "." and a trailing slash resolved ("class/ann/" is "ann").
std::string FolderName(const std::string& path) {
  std::error_code error;
  fs::path full = fs::absolute(path, error).lexically_normal();
  if (error) full = fs::path(path).lexically_normal();
  if (!full.has_filename()) full = full.parent_path();
  const std::string name = full.filename().string();
  return name.empty() ? path : name;
}

std::vector<std::string> MatchingFolders(const std::string& pattern) {
  glob_t matches{};
  std::vector<std::string> folders;
  if (::glob(pattern.c_str(), GLOB_ONLYDIR, nullptr, &matches) == 0) {
    for (std::size_t i = 0; i < matches.gl_pathc; ++i) {
      if (IsFolder(matches.gl_pathv[i])) folders.emplace_back(matches.gl_pathv[i]);
    }
  }
  ::globfree(&matches);
  return folders;
}

}  // namespace

std::string StudentName(const std::string& folder, const std::string& fallback) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0 || info.st_uid == ::geteuid() || info.st_uid == 0)
    return fallback;
  struct passwd entry;
  struct passwd* found = nullptr;
  char buffer[4096];
  if (::getpwuid_r(info.st_uid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr)
    return fallback;
  return found->pw_name;
}

FolderSearch FindCourseFolders(const std::vector<FolderRequest>& requests) {
  FolderSearch search;
  for (const FolderRequest& request : requests) {
    if (request.kind == FolderRequest::Kind::kFolder) {
      if (IsFolder(request.text)) {
        search.folders.push_back(
            {request.text, StudentName(request.text, FolderName(request.text)), true});
      } else {
        search.problems.push_back(request.text + ": not a folder");
      }
      continue;
    }
    const std::vector<std::string> homes = MatchingFolders(request.text);
    if (homes.empty()) search.problems.push_back("no home folder matches '" + request.text + "'");
    for (const std::string& home : homes) {
      const std::string folder = (fs::path(home) / kCourseFolderInHome).string();
      const bool exists = IsFolder(folder);
      const std::string name = StudentName(exists ? folder : home, FolderName(home));
      search.folders.push_back({folder, name, exists});
    }
  }
  return search;
}

}  // namespace course_report
