#include "launcher/course_refresh.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <set>

#include "engine/sitting_record_folder.h"
#include "program/course_description.h"
#include "program/file_kind.h"
#include "program/plain_file_reader.h"
#include "program/program_error.h"
#include "program/whole_file_writer.h"

namespace launcher {
namespace {

constexpr const char* kAnswersFiles[] = {course::kDiagnosticAnswersFile, course::kGuideAnswersFile};
// Far above any course file (the largest is some tens of KB); a longer one is no course file.
constexpr std::size_t kMaxCourseFileBytes = 4 * 1024 * 1024;

std::string Failure(const std::string& what, const std::string& path, int error) {
  return what + " " + path + ": " + std::strerror(error);
}

// The writer reports error numbers; said as a person reads them.
std::string WriteFailure(const std::string& path, int number) {
  std::string reason;
  switch (number) {
    case program::error::kDiskFull:
      reason = "no room left on the disk";
      break;
    case program::error::kNotPermitted:
      reason = "not permitted";
      break;
    case program::error::kBadName:
      reason = "not a plain file";
      break;
    default:
      reason = "error " + std::to_string(number);
      break;
  }
  return "cannot write " + path + ": " + reason;
}

class Folder {
 public:
  explicit Folder(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
  ~Folder() {
    if (fd_ >= 0) ::close(fd_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  int fd() const { return fd_; }

  // The names in the folder but . and ..; false (errno set) when it cannot be read.
  bool List(std::vector<std::string>& names) const {
    const int copy = ::dup(fd_);
    if (copy < 0) return false;
    DIR* listing = ::fdopendir(copy);
    if (listing == nullptr) {
      ::close(copy);
      return false;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(listing)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    const int error = errno;
    ::closedir(listing);
    errno = error;
    return error == 0;
  }

 private:
  int fd_;
};

bool SameStamp(const struct stat& a, const struct stat& b) {
  return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
         a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Gives a copy its course file's time; a copy whose time could not be set is only read again.
void Stamp(int folder_fd, const std::string& name, const struct stat& source) {
  const timespec times[2] = {source.st_atim, source.st_mtim};
  ::utimensat(folder_fd, name.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Clears the way for a fresh copy where the student's folder holds something other than a plain
// file at a course file's name (a named pipe, a device, a link, an empty folder): nothing there
// is the student's work, and reading or writing through it could block, never end or land
// elsewhere. A folder with something in it is left to the student. Empty text on success.
std::string ClearTheWay(int folder_fd, const std::string& name, const struct stat& info,
                        const std::string& path) {
  if (S_ISDIR(info.st_mode)) {
    if (::unlinkat(folder_fd, name.c_str(), AT_REMOVEDIR) == 0) return {};
    if (errno == ENOTEMPTY || errno == EEXIST) {
      return path +
             " is a folder, where the course keeps a file of that name; move it "
             "elsewhere and start again";
    }
  } else if (::unlinkat(folder_fd, name.c_str(), 0) == 0) {
    return {};
  }
  return Failure("cannot replace " + program::KindName(program::KindOf(info)), path, errno);
}

}  // namespace

bool IsAnswersFile(const std::string& name) {
  return std::find(std::begin(kAnswersFiles), std::end(kAnswersFiles), name) !=
         std::end(kAnswersFiles);
}

RefreshResult RefreshCourseFolder(const std::string& course, const std::string& folder) {
  RefreshResult result;
  const Folder source_folder(course);
  std::vector<std::string> names;
  if (source_folder.fd() < 0 || !source_folder.List(names)) {
    result.error = "cannot read the course folder " + course + ": " + std::strerror(errno);
    result.course_unreadable = true;
    return result;
  }
  std::sort(names.begin(), names.end());
  const Folder target_folder(folder);
  std::vector<std::string> present_names;
  if (target_folder.fd() < 0 || !target_folder.List(present_names)) {
    result.error = Failure("cannot write", folder + "/", errno);
    return result;
  }
  const std::set<std::string> present(present_names.begin(), present_names.end());

  // The copies are the student's alone; the programs started later get the umask back.
  const mode_t umask_was = ::umask(077);
  for (const std::string& name : names) {
    struct stat source;
    // Subfolders and names with a leading dot (locks, temporary files) are no course files.
    if (name.starts_with(".") || ::fstatat(source_folder.fd(), name.c_str(), &source, 0) != 0 ||
        !S_ISREG(source.st_mode)) {
      continue;
    }
    const std::string source_path = course + "/" + name;
    const std::string target_path = folder + "/" + name;
    // What writes of the file killed halfway left behind goes even when nothing is written.
    const bool leftovers = std::any_of(
        present_names.begin(), present_names.end(),
        [&](const std::string& entry) { return program::IsTemporaryFileOf(entry, name); });
    if (leftovers) program::RemoveLeftoversOf(target_path);

    const bool answers = IsAnswersFile(name);
    if (present.count(name) != 0) {
      struct stat target;
      if (::fstatat(target_folder.fd(), name.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0) {
        // An answers file stays, a link to one too (the student's own choice of where).
        struct stat followed;
        const bool plain = S_ISREG(target.st_mode) ||
                           (answers && S_ISLNK(target.st_mode) &&
                            ::fstatat(target_folder.fd(), name.c_str(), &followed, 0) == 0 &&
                            S_ISREG(followed.st_mode));
        // A copy carries its course file's size and time, so that an unchanged one is known
        // without reading either.
        if (plain && (answers || SameStamp(source, target))) continue;
        if (plain) {
          // Brought by an earlier way of copying, or touched: read once, and stamped when the
          // same.
          std::string bytes, copy;
          if (program::ReadPlainFile(source_path, kMaxCourseFileBytes, bytes) == 0 &&
              program::ReadPlainFile(target_path, kMaxCourseFileBytes, copy) == 0 &&
              bytes == copy) {
            Stamp(target_folder.fd(), name, source);
            continue;
          }
        } else {
          result.error = ClearTheWay(target_folder.fd(), name, target, target_path);
          if (!result.error.empty()) break;
        }
      }
    }

    std::string bytes;
    if (const int error = program::ReadPlainFile(source_path, kMaxCourseFileBytes, bytes);
        error != 0) {
      result.error = error == EFBIG ? source_path + " is too large for a course file"
                                    : Failure("cannot read", source_path, error);
      result.course_unreadable = true;
      break;
    }
    try {
      program::WriteWholeFile(target_path, bytes);
    } catch (const program::ProgramError& e) {
      result.error = WriteFailure(target_path, e.number);
      break;
    }
    Stamp(target_folder.fd(), name, source);
    result.copied.push_back(name);
  }
  ::umask(umask_was);
  return result;
}

std::string EraseAnswers(const std::string& folder) {
  if (std::string failure = engine::KeepAnswersBeforeErase(folder, course::kDiagnosticAnswersFile);
      !failure.empty())
    return failure;
  for (const char* name : kAnswersFiles) {
    const std::string path = folder + "/" + name;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Failure("cannot erase", path, errno);
  }
  return {};
}

}  // namespace launcher
