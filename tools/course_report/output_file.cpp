#include "tools/course_report/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "program/program_error.h"
#include "program/whole_file_writer.h"

namespace course_report {
namespace {

namespace fs = std::filesystem;

}  // namespace

std::string WriteOutputFile(const std::string& path, const std::string& content) {
  // Run as root, a report file named in a folder that others may write (/tmp) could be a link a
  // student laid there towards a system file: only the caller's own links, or root's, are
  // followed.
  struct stat link;
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && link.st_uid != ::geteuid() &&
      link.st_uid != 0) {
    return "a symbolic link of another user, not followed";
  }
  try {
    program::WriteWholeFile(path, content);
  } catch (const program::ProgramError& failure) {
    switch (failure.number) {
      case program::error::kDiskFull:
        return "no room left on the disk";
      case program::error::kNotPermitted:
        return "permission denied";
      case program::error::kBadName:
        return "not a plain file";
      case program::error::kNotFound:
        return "no such folder";
      default:
        return "error " + std::to_string(failure.number);
    }
  }
  return "";
}

bool LiesInAny(const std::string& path, const std::vector<FolderIdentity>& folders) {
  std::string parent = fs::path(path).parent_path().string();
  if (parent.empty()) parent = ".";
  int folder = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  bool inside = false;
  // Up from the file's folder to the root, whose ".." is itself.
  for (int up = 0; folder >= 0 && up < 4096 && !inside; ++up) {
    struct stat info;
    if (::fstat(folder, &info) != 0) break;
    const FolderIdentity here{info.st_dev, info.st_ino};
    inside = std::binary_search(folders.begin(), folders.end(), here);
    const int above = ::openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat above_info;
    const bool at_root = above >= 0 && ::fstat(above, &above_info) == 0 &&
                         above_info.st_dev == info.st_dev && above_info.st_ino == info.st_ino;
    ::close(folder);
    folder = at_root ? -1 : above;
    if (at_root) ::close(above);
  }
  if (folder >= 0) ::close(folder);
  return inside;
}

}  // namespace course_report
