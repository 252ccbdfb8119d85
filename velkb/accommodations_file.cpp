#include "velkb/accommodations_file.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "program/descriptor.h"

#ifndef COURSE_ACCOMMODATIONS_FILE
#define COURSE_ACCOMMODATIONS_FILE "/etc/sat-course/accommodations"
#endif

namespace velkb {

using program::Descriptor;
namespace {

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  for (const auto& part : std::filesystem::path(path).relative_path()) {
    if (!part.empty()) parts.push_back(part.string());
  }
  return parts;
}

// Why a folder or the file may not be trusted; empty when it may.
std::string Unsafe(const struct stat& info, const AccommodationsSource& source) {
  if (info.st_uid != 0 && info.st_uid != source.owner) return "is not owned by root";
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "may be written by others than root";
  return {};
}

std::string Joined(const std::vector<std::string>& parts, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) path += "/" + parts[i];
  return path.empty() ? "/" : path;
}

std::string ErrnoText(int number) {
  return std::strerror(number);
}

std::vector<std::string> GroupNames(const char* account, gid_t primary) {
  std::vector<gid_t> ids(64);
  bool listed = false;
  for (int attempt = 0; attempt < 8 && !listed; ++attempt) {
    int count = static_cast<int>(ids.size());
    listed = ::getgrouplist(account, primary, ids.data(), &count) >= 0;
    // Too small a list: the count says how many there are.
    ids.resize(listed || static_cast<std::size_t>(count) > ids.size()
                   ? static_cast<std::size_t>(count)
                   : ids.size() * 2);
  }
  // Never a guessed group: without the list, the primary group alone.
  if (!listed) ids.assign(1, primary);
  std::vector<std::string> names;
  std::vector<char> buffer(16 * 1024);
  for (const gid_t id : ids) {
    struct group entry;
    struct group* found = nullptr;
    while (::getgrgid_r(id, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 22)) {
      buffer.resize(buffer.size() * 2);
    }
    if (found != nullptr) names.emplace_back(found->gr_name);
  }
  return names;
}

}  // namespace

AccommodationsSource InstalledAccommodations() {
  return {COURSE_ACCOMMODATIONS_FILE, 0, "/"};
}

AccommodationsRead ReadAccommodations(const AccommodationsSource& source) {
  AccommodationsRead read;
  const std::vector<std::string> parts = Components(source.path);
  const std::size_t checked_depth = Components(source.checked_from).size();
  if (parts.empty() || !std::filesystem::path(source.path).is_absolute()) {
    read.ignored_because = "is not an absolute path";
    return read;
  }
  Descriptor folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  // Each folder is opened from the one before it, never by name from the top again, so what
  // is checked is what is opened; a symbolic link on the way is refused.
  for (std::size_t depth = 0;; ++depth) {
    if (folder.get() < 0) {
      if (errno != ENOENT) {
        read.ignored_because = "cannot be reached (" + ErrnoText(errno) + ")";
      }
      return read;
    }
    struct stat info;
    if (::fstat(folder.get(), &info) != 0) {
      read.ignored_because = "cannot be reached (" + ErrnoText(errno) + ")";
      return read;
    }
    if (depth >= checked_depth && read.ignored_because.empty()) {
      if (const std::string why = Unsafe(info, source); !why.empty()) {
        read.ignored_because = "lies in " + Joined(parts, depth) + ", which " + why;
      }
    }
    if (depth + 1 == parts.size()) break;
    const int next =
        ::openat(folder.get(), parts[depth].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int saved = errno;
    folder = Descriptor(next);
    errno = saved;
    if (next < 0 && (saved == ELOOP || saved == ENOTDIR)) {
      read.ignored_because = "lies under " + Joined(parts, depth + 1) + ", which is not a folder";
      return read;
    }
  }

  // The file itself: opened without waiting (a named pipe would block), then checked.
  Descriptor file(::openat(folder.get(), parts.back().c_str(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) {
      read.ignored_because.clear();  // no file, so nothing ignored
      return read;
    }
    read.ignored_because =
        errno == ELOOP ? "is a symbolic link" : "cannot be read (" + ErrnoText(errno) + ")";
    return read;
  }
  struct stat info;
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    read.ignored_because = "is not a plain file";
    return read;
  }
  if (const std::string why = Unsafe(info, source); !why.empty() && read.ignored_because.empty()) {
    read.ignored_because = why;
  }
  std::string bytes;
  char block[8192];
  for (;;) {
    const ssize_t n = ::read(file.get(), block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      read.ignored_because = "cannot be read (" + ErrnoText(errno) + ")";
      return read;
    }
    if (n == 0) break;
    bytes.append(block, static_cast<std::size_t>(n));
    if (bytes.size() > kMaxAccommodationsBytes) {
      read.ignored_because = "is larger than " + std::to_string(kMaxAccommodationsBytes / 1024) +
                             " KiB, far more than any school needs";
      return read;
    }
  }
  read.accommodations = ParseAccommodations(bytes);
  return read;
}

std::optional<AccountGroups> RunningAccount() {
  std::vector<char> buffer(16 * 1024);
  struct passwd entry;
  struct passwd* found = nullptr;
  while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
         buffer.size() < (1u << 22)) {
    buffer.resize(buffer.size() * 2);
  }
  if (found == nullptr) return std::nullopt;
  return AccountGroups{found->pw_name, GroupNames(found->pw_name, found->pw_gid)};
}

std::string AccommodationsNote(const std::string& path, const AccommodationsRead& read) {
  if (!read.ignored_because.empty()) {
    return path + " " + read.ignored_because + "; it is ignored and nobody has extended time";
  }
  if (!read.trusted() || read.trusted()->problems.empty()) return {};
  const auto& problems = read.trusted()->problems;
  const std::string lines = problems.size() == 1
                                ? "line " + std::to_string(problems[0].line) + " counts"
                                : std::to_string(problems.size()) + " lines count";
  return path + ": " + lines + " for nothing (course-check --accommodations tells why)";
}

TimeOfThisStudent TimeForRunningStudent(const AccommodationsSource& source) {
  const AccommodationsRead read = ReadAccommodations(source);
  TimeOfThisStudent result{engine::TestTime::Standard(), AccommodationsNote(source.path, read)};
  if (!read.trusted()) return result;
  const std::optional<AccountGroups> account = RunningAccount();
  if (!account) return result;
  if (const auto granted = GrantedTime(*read.trusted(), *account)) result.time = *granted;
  return result;
}

}  // namespace velkb
