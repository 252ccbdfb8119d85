/*
 * Sorts files by the type bits of their stat data and opens only regular ones for reading.
 * KindOfPath hands what stat finds to KindOf, and KindName turns a kind into words. The two open
 * functions do not go through that enum: they test the mode of the opened descriptor themselves
 * and report a refusal through errno.
 */
#include "program/file_kind.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace program {

FileKind KindOf(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return FileKind::kRegular;
  if (S_ISDIR(info.st_mode)) return FileKind::kFolder;
  if (S_ISFIFO(info.st_mode)) return FileKind::kNamedPipe;
  if (S_ISCHR(info.st_mode)) return FileKind::kCharacterDevice;
  if (S_ISBLK(info.st_mode)) return FileKind::kBlockDevice;
  if (S_ISSOCK(info.st_mode)) return FileKind::kSocket;
  return FileKind::kUnknown;
}

FileKind KindOfPath(const std::string& path) {
  struct stat info;
  // A failure of stat for whatever reason gives kMissing, so a dangling link or a path through a
  // folder that may not be searched counts too.
  if (::stat(path.c_str(), &info) != 0) return FileKind::kMissing;
  return KindOf(info);
}

std::string KindName(FileKind kind) {
  switch (kind) {
    case FileKind::kMissing:
      return "missing";
    case FileKind::kRegular:
      return "a file";
    case FileKind::kFolder:
      return "a folder";
    case FileKind::kNamedPipe:
      return "a named pipe (FIFO)";
    case FileKind::kCharacterDevice:
      return "a character device";
    case FileKind::kBlockDevice:
      return "a block device";
    case FileKind::kSocket:
      return "a socket";
    case FileKind::kUnknown:
      break;
  }
  return "not a file";
}

int OpenPlainFileForReading(const std::string& path) {
  // Checked first, so that a device is never opened at all (an open can have effects of its
  // own); checked again on the descriptor, since the name may have changed in between.
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return -1;
  if (!S_ISREG(info.st_mode)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  // F_SETFL replaces the status flags as a whole, so the current ones are read first and only
  // O_NONBLOCK is taken out.
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    // Saved before close, which may change errno. A wrong file type is no failed call and sets no
    // errno, so EINVAL is supplied.
    const int saved = S_ISREG(info.st_mode) ? errno : EINVAL;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

// `info` is filled as soon as fstat succeeds, so it also describes a file that is then refused.
int OpenOwnedPlainFileAt(int folder_fd, const char* name, uid_t owner, struct stat& info) {
  const int fd =
      ::openat(folder_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  int failure = 0;
  if (::fstat(fd, &info) != 0) {
    failure = errno;
  } else if (!S_ISREG(info.st_mode)) {
    failure = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  } else if (info.st_uid != owner) {
    failure = EPERM;
  }
  if (failure == 0) return fd;
  ::close(fd);
  errno = failure;
  return -1;
}

}  // namespace program
