#include "program/whole_file_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "program/descriptor.h"
#include "program/program_error.h"

namespace program {
namespace {

constexpr std::string_view kSuffixLetters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kSuffixLength = 6;
// Long enough for an earlier form of the name, which ended in a process number.
constexpr std::size_t kMaxSuffixLength = 16;

[[noreturn]] void Raise(int errno_value) {
  throw ProgramError{error::FromErrno(errno_value)};
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string PrefixOf(std::string_view name) {
  return "." + std::string(name) + "~";
}

// Where the name is a symbolic link, the file it names; `own_only`: only a link of the process's
// user or of root's is followed, another is refused.
std::string ResolveLinks(const std::string& path, bool own_only) {
  struct stat info;
  char resolved[PATH_MAX];
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    if (own_only && info.st_uid != ::geteuid() && info.st_uid != 0) {
      throw ProgramError{error::kNotPermitted};
    }
    if (::realpath(path.c_str(), resolved) != nullptr) return resolved;
  }
  return path;
}

// Writes the text at `offset`; 0, or the errno value of the write that failed.
int WriteAt(int fd, std::string_view text, off_t offset = 0) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n =
        ::pwrite(fd, text.data() + done, text.size() - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

void WriteInPlace(int fd, std::string_view text) {
  int failure = WriteAt(fd, text);
  if (failure == 0 && ::ftruncate(fd, static_cast<off_t>(text.size())) != 0) failure = errno;
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (failure != 0) Raise(failure);
}

// A new file under a fresh name in the folder, open for writing and locked: the lock tells a
// later write that its writer still lives. -1 with errno set when the folder refuses it.
int CreateTemporary(const std::string& folder, std::string_view name, std::string& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[kSuffixLength];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
      if (errno == EINTR) continue;
      return -1;
    }
    path = folder + PrefixOf(name);
    for (unsigned char r : random) path += kSuffixLetters[r % kSuffixLetters.size()];
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // A cleaner of leftovers may have taken the new file for one between its creation and the
    // lock; then it is gone, and a new one is made.
    struct stat opened, named;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 &&
        ::lstat(path.c_str(), &named) == 0 && SameFile(opened, named)) {
      return fd;
    }
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

// The new file gets the old one's owner, group and mode; a new name gets the mode a created
// file would have. 0, or the errno value of what failed.
int KeepOwnerAndMode(int fd, const struct stat* old, mode_t new_file_mode) {
  if (old == nullptr) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(fd, new_file_mode & ~mask) == 0 ? 0 : errno;
  }
  // The owner first: a change of owner clears the set-id bits of the mode.
  if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
      ::fchown(fd, old->st_uid, old->st_gid) != 0) {
    return errno;
  }
  return ::fchmod(fd, old->st_mode & 07777) == 0 ? 0 : errno;
}

int FlushFolder(const std::string& folder) {
  Descriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder the process may not read cannot be flushed; the rename stands all the same.
  if (fd.get() < 0) return 0;
  return ::fsync(fd.get()) != 0 && errno != EINVAL ? errno : 0;
}

// Removes what earlier writes of the file left: only regular files of the temporary name,
// never through a link, and only those that no living writer holds locked.
void RemoveLeftovers(const std::string& folder, std::string_view name) {
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsTemporaryFileOf(entry->d_name, name)) continue;
    const std::string path = folder + entry->d_name;
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // Any open will do for the lock; a leftover may have been given a mode without reading.
    Descriptor fd(::open(path.c_str(), O_RDONLY | kFlags));
    if (fd.get() < 0 && errno == EACCES) fd.Reset(::open(path.c_str(), O_WRONLY | kFlags));
    struct stat opened, named;
    if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
        ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 || ::lstat(path.c_str(), &named) != 0 ||
        !SameFile(opened, named)) {
      continue;
    }
    ::unlink(path.c_str());
  }
  ::closedir(listing);
}

}  // namespace

void RemoveLeftoversOf(const std::string& folder, std::string_view name) {
  RemoveLeftovers(folder, name);
}

bool IsTemporaryFileOf(std::string_view entry, std::string_view name) {
  const std::string prefix = PrefixOf(name);
  if (entry.size() <= prefix.size() || entry.substr(0, prefix.size()) != prefix) return false;
  const std::string_view suffix = entry.substr(prefix.size());
  return suffix.size() <= kMaxSuffixLength &&
         suffix.find_first_not_of(kSuffixLetters) == std::string_view::npos;
}

void RemoveLeftoversOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  RemoveLeftovers(slash == std::string::npos ? "" : path.substr(0, slash + 1),
                  slash == std::string::npos ? path : path.substr(slash + 1));
}

WholeFileWriter::WholeFileWriter(const std::string& path) {
  Open(path, 0666, false);
}

WholeFileWriter::WholeFileWriter(const std::string& path, OwnFileOnly own) {
  Open(path, own.new_file_mode, true);
}

WholeFileWriter::~WholeFileWriter() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void WholeFileWriter::Open(const std::string& path, mode_t new_file_mode, bool own_only) {
  target_ = ResolveLinks(path, own_only);
  const std::size_t slash = target_.rfind('/');
  folder_ = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  name_ = slash == std::string::npos ? target_ : target_.substr(slash + 1);

  struct stat old;
  const bool exists = ::lstat(target_.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) Raise(errno);
  if (exists && !S_ISREG(old.st_mode)) throw ProgramError{error::kBadName};
  // Opened for writing, so that a file the process may not write is refused as it stands,
  // whatever the folder allows.
  if (exists) {
    existing_.Reset(
        ::open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (existing_.get() < 0) Raise(errno);
    if (::fstat(existing_.get(), &old) != 0) Raise(errno);
    if (!S_ISREG(old.st_mode)) throw ProgramError{error::kBadName};
    if (own_only && (old.st_uid != ::geteuid() || old.st_nlink > 1)) {
      throw ProgramError{error::kNotPermitted};
    }
    if (old.st_nlink > 1) {
      in_place_ = true;
      return;
    }
  }

  fresh_.Reset(CreateTemporary(folder_, name_, temporary_));
  if (fresh_.get() < 0) {
    const int refused = errno;
    temporary_.clear();
    if (exists && (refused == EACCES || refused == EPERM)) {
      // Nothing can be removed from such a folder either.
      in_place_ = true;
      remove_leftovers_ = false;
      return;
    }
    Raise(refused);
  }
  const int failure = KeepOwnerAndMode(fresh_.get(), exists ? &old : nullptr, new_file_mode);
  if (failure == EPERM && exists) {
    Abandon();
    in_place_ = true;
    return;
  }
  if (failure != 0) {
    Abandon();
    Raise(failure);
  }
}

void WholeFileWriter::Abandon() {
  fresh_.Close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

void WholeFileWriter::Append(std::string_view text) {
  if (done_) throw ProgramError{error::kBadName};
  if (in_place_) {
    kept_ += text;
    return;
  }
  if (const int failure = WriteAt(fresh_.get(), text, written_); failure != 0) {
    Abandon();
    done_ = true;
    Raise(failure);
  }
  written_ += static_cast<off_t>(text.size());
}

void WholeFileWriter::Commit() {
  if (done_) throw ProgramError{error::kBadName};
  done_ = true;
  if (in_place_) {
    WriteInPlace(existing_.get(), kept_);
    if (remove_leftovers_) RemoveLeftovers(folder_, name_);
    return;
  }
  int failure = ::fsync(fresh_.get()) != 0 ? errno : 0;
  if (failure == 0) failure = fresh_.Close();
  if (failure == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) failure = errno;
  if (failure != 0) {
    Abandon();
    Raise(failure);
  }
  temporary_.clear();
  failure = FlushFolder(folder_);
  RemoveLeftovers(folder_, name_);
  if (failure != 0) Raise(failure);
}

void WriteWholeFile(const std::string& path, std::string_view text) {
  WholeFileWriter writer(path);
  writer.Append(text);
  writer.Commit();
}

void WriteOwnWholeFile(const std::string& path, std::string_view text, mode_t new_file_mode) {
  WholeFileWriter writer(path, OwnFileOnly{new_file_mode});
  writer.Append(text);
  writer.Commit();
}

}  // namespace program
