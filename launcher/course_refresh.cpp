#include "launcher/course_refresh.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/sitting_record_folder.h"

namespace launcher {
namespace fs = std::filesystem;
namespace {

constexpr const char* kAnswersFiles[] = {"T1B", "T1A"};

std::optional<std::string> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string Failure(const std::string& what, const fs::path& path, int error) {
  return what + " " + path.string() + ": " + std::strerror(error);
}

// Writes `bytes` to a temporary file beside `target` and renames it over `target`; `durable`:
// only once the bytes are on disk.
std::string WriteReplacing(const fs::path& target, const std::string& bytes, bool durable) {
  const fs::path temporary =
      target.parent_path() / ("." + target.filename().string() + "~" + std::to_string(::getpid()));
  // A new file of our own, never one that is there already (a leftover, or a link laid there).
  ::unlink(temporary.c_str());
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Failure("cannot write", target, errno);
  std::size_t done = 0;
  int error = 0;
  while (done < bytes.size() && error == 0) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
    } else if (errno != EINTR) {
      error = errno;
    }
  }
  if (error == 0 && durable && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return Failure("cannot write", target, error);
  }
  return {};
}

}  // namespace

bool IsAnswersFile(const std::string& name) {
  return std::find(std::begin(kAnswersFiles), std::end(kAnswersFiles), name) !=
         std::end(kAnswersFiles);
}

RefreshResult RefreshCourseFolder(const std::string& course, const std::string& folder) {
  RefreshResult result;
  std::error_code error;
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(course, error)) {
    const std::string name = entry.path().filename().string();
    std::error_code kind_error;
    if (name.starts_with(".") || !entry.is_regular_file(kind_error)) continue;
    sources.push_back(entry.path());
  }
  if (error) {
    result.error = "cannot read the course folder " + course + ": " + error.message();
    result.course_unreadable = true;
    return result;
  }
  std::sort(sources.begin(), sources.end());
  // A course file that a crash leaves damaged differs from the course and is copied again at the
  // next start; an answers file is never copied again, so it alone has to be on disk for sure.
  bool answers_copied = false;
  for (const fs::path& source : sources) {
    const std::string name = source.filename().string();
    const fs::path target = fs::path(folder) / name;
    const bool answers = IsAnswersFile(name);
    std::error_code exists_error;
    const bool present = fs::exists(fs::symlink_status(target, exists_error));
    if (present && answers) continue;
    const std::optional<std::string> bytes = ReadWhole(source);
    if (!bytes) {
      result.error = Failure("cannot read", source, errno != 0 ? errno : EIO);
      result.course_unreadable = true;
      return result;
    }
    if (present && ReadWhole(target) == bytes) continue;
    if (std::string failure = WriteReplacing(target, *bytes, answers); !failure.empty()) {
      result.error = std::move(failure);
      return result;
    }
    result.copied.push_back(name);
    answers_copied = answers_copied || answers;
  }
  if (answers_copied) {
    // The renames themselves reach the disk with the folder.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
  return result;
}

std::string EraseAnswers(const std::string& folder) {
  if (std::string failure = engine::KeepAnswersBeforeErase(folder, "T1B"); !failure.empty())
    return failure;
  for (const char* name : kAnswersFiles) {
    const fs::path path = fs::path(folder) / name;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Failure("cannot erase", path, errno);
  }
  return {};
}

}  // namespace launcher
