#include "program/folder_trust.h"

#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>

#include "program/visible_text.h"

namespace program {
namespace {

std::string UserName(uid_t uid) {
  if (const passwd* account = ::getpwuid(uid); account != nullptr && account->pw_name != nullptr) {
    return account->pw_name;
  }
  return "number " + std::to_string(uid);
}

std::string Mode(mode_t mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

std::string Parent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// Whether `path` is `home` or lies below it (both real paths).
bool IsWithin(const std::string& path, const std::string& home) {
  if (home == "/") return true;
  return path == home || (path.size() > home.size() && path.compare(0, home.size(), home) == 0 &&
                          path[home.size()] == '/');
}

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  // The current folder's real path is known to the kernel: one call, not one per folder.
  if (path == ".") return ::getcwd(resolved, sizeof resolved) != nullptr ? resolved : "";
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// What is wrong with one folder of the chain, or nothing. `below`: the folder is above the
// course folder rather than the course folder itself.
std::string ProblemOf(const std::string& path, const struct stat& info, uid_t user,
                      const std::string& course_folder, bool above) {
  const std::string which = above ? "the folder " + WithVisibleControls(path) +
                                        " above the course folder " +
                                        WithVisibleControls(course_folder)
                                  : "the course folder " + WithVisibleControls(path);
  if (!S_ISDIR(info.st_mode)) return which + " is not a folder";
  if (info.st_uid != user && info.st_uid != 0) {
    return which + " belongs to user " + UserName(info.st_uid) +
           ", who could change your course files there; use a course folder of your own";
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0) return {};
  // Under a sticky folder only an entry's owner (or the folder's) may remove or rename it, and
  // the entry that leads down to the course folder is the user's or root's.
  if (above && (info.st_mode & S_ISVTX) != 0) return {};
  const std::string how = "chmod go-w " + WithVisibleControls(path);
  return which + " may be written by others (mode " + Mode(info.st_mode) + "); " +
         (info.st_uid == user
              ? "make it writable by you alone with '" + how + "'"
              : "ask the administrator for '" + how + "' or use a course folder elsewhere");
}

// A symbolic link on the way to `folder` (as the system resolves it) that someone other than
// the user or root made, who could point it elsewhere at any time: its path and owner, or an
// empty path. Anything that cannot be looked at is left to the resolution of the real path.
std::pair<std::string, uid_t> OthersLinkOnTheWay(const std::string& folder, uid_t user) {
  std::deque<std::string> parts;
  const auto push_front = [&parts](const std::string& path) {
    std::deque<std::string> split;
    std::size_t at = 0;
    while (at <= path.size()) {
      const std::size_t slash = std::min(path.find('/', at), path.size());
      if (slash > at) split.push_back(path.substr(at, slash - at));
      at = slash + 1;
    }
    parts.insert(parts.begin(), split.begin(), split.end());
  };
  push_front(folder);
  std::string current;  // the real path so far; empty for the root
  if (folder.empty() || folder.front() != '/') {
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr) return {};
    current = here;
    if (current == "/") current.clear();
  }
  for (int links = 0; !parts.empty();) {
    const std::string name = parts.front();
    parts.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      current = Parent(current.empty() ? "/" : current);
      if (current == "/") current.clear();
      continue;
    }
    const std::string path = current + "/" + name;
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) return {};
    if (!S_ISLNK(info.st_mode)) {
      current = path;
      continue;
    }
    if (info.st_uid != user && info.st_uid != 0) return {path, info.st_uid};
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
    if (length <= 0 || ++links > 40) return {};
    const std::string text(target, static_cast<std::size_t>(length));
    if (text.front() == '/') current.clear();
    push_front(text);
  }
  return {};
}

}  // namespace

namespace {

// `course_folder` empty: the folder is the course folder itself.
FolderTrust CheckChain(const std::string& folder, const std::string& course_folder, uid_t user,
                       const std::string& home) {
  FolderTrust trust;
  if (const auto [link, owner] = OthersLinkOnTheWay(folder, user); !link.empty()) {
    trust.problem = "the link " + WithVisibleControls(link) + " on the way to the course folder " +
                    WithVisibleControls(course_folder.empty() ? folder : course_folder) +
                    " belongs to user " + UserName(owner) +
                    ", who could point it elsewhere; use a course folder of your own";
    return trust;
  }
  trust.real_path = RealPath(folder);
  if (trust.real_path.empty()) {
    trust.problem = "cannot find the course folder " + WithVisibleControls(folder) + ": " +
                    std::strerror(errno);
    return trust;
  }
  const std::string real_home = home.empty() || home.front() != '/' ? "" : RealPath(home);
  const std::string stop =
      !real_home.empty() && IsWithin(trust.real_path, real_home) ? real_home : "/";
  std::string path = trust.real_path;
  const std::string& named = course_folder.empty() ? trust.real_path : course_folder;
  for (bool above = !course_folder.empty();; above = true) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) {
      trust.problem = "cannot examine " + WithVisibleControls(path) + ": " + std::strerror(errno);
      return trust;
    }
    trust.problem = ProblemOf(path, info, user, named, above);
    if (!trust.problem.empty()) return trust;
    if (path == stop || path == "/") break;
    path = Parent(path);
  }
  trust.trusted = true;
  return trust;
}

}  // namespace

FolderTrust CheckFolderTrust(const std::string& folder, uid_t user, const std::string& home) {
  return CheckChain(folder, "", user, home);
}

FolderTrust CheckFolderTrustAbove(const std::string& folder, const std::string& course_folder,
                                  uid_t user, const std::string& home) {
  return CheckChain(folder, course_folder.empty() ? folder : course_folder, user, home);
}

std::string HomeOfUser() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  if (const passwd* account = ::getpwuid(::geteuid());
      account != nullptr && account->pw_dir != nullptr) {
    return account->pw_dir;
  }
  return {};
}

}  // namespace program
