#include "program/plain_file_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "program/file_kind.h"

namespace program {

int ReadPlainFile(const std::string& path, std::size_t max_bytes, std::string& bytes) {
  bytes.clear();
  const int fd = OpenPlainFileForReading(path);
  if (fd < 0) return errno;
  struct stat info;
  int failure = ::fstat(fd, &info) != 0 ? errno : 0;
  if (failure == 0 && static_cast<std::size_t>(info.st_size) > max_bytes) failure = EFBIG;
  // The size is only a first guess: the file may grow while it is read, never past the bound.
  if (failure == 0) bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t done = 0;
  while (failure == 0) {
    if (done == bytes.size()) {
      if (done > max_bytes) {
        failure = EFBIG;
        break;
      }
      bytes.resize(std::min(max_bytes + 1, done * 2 + 4096));
    }
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno != EINTR) failure = errno;
      continue;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (failure == 0 && done > max_bytes) failure = EFBIG;
  bytes.resize(failure == 0 ? done : 0);
  return failure;
}

}  // namespace program
