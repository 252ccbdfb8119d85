#include "tools/course_report/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace course_report {
namespace {

namespace fs = std::filesystem;

}  // namespace

std::string WriteOutputFile(const std::string& path, const std::string& content) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::strerror(errno);
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int saved = errno;
      ::close(fd);
      return std::strerror(saved);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) return std::strerror(errno);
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
