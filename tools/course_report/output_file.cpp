#include "tools/course_report/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace course_report {
namespace {

namespace fs = std::filesystem;

fs::path Resolved(const fs::path& path) {
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
  return error ? fs::absolute(path).lexically_normal() : resolved;
}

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

bool LiesInAny(const std::string& path, const std::vector<std::string>& folders) {
  const fs::path parent = Resolved(path).parent_path();
  for (const std::string& folder : folders) {
    const fs::path resolved = Resolved(folder);
    // The folder's components all begin the file's folder: the same folder or one below it.
    const auto [folder_end, unused] =
        std::mismatch(resolved.begin(), resolved.end(), parent.begin(), parent.end());
    if (folder_end == resolved.end()) return true;
  }
  return false;
}

}  // namespace course_report
