#include "launcher/session_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace launcher {
namespace {

// Well above the standard descriptors and whatever a program opens first, so that no program
// of the course takes the number for something else by chance.
constexpr int kLowestDescriptor = 100;

std::string ReadHolder(int fd) {
  char buffer[256];
  const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return {};
  std::string text(buffer, static_cast<std::size_t>(n));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
  return text;
}

void WriteHolder(int fd) {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  std::string text = "process " + std::to_string(::getpid());
  if (host[0] != '\0') text += " on " + std::string(host);
  text += "\n";
  // Written over the old text and then cut to length, never cut to nothing first: a file cut to
  // nothing and written again is flushed to disk on close by ext4, which costs a start about
  // half a millisecond.
  if (::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size())) {
    [[maybe_unused]] const int ignored = ::ftruncate(fd, static_cast<off_t>(text.size()));
  }
}

}  // namespace

SessionLock SessionLock::Take(const std::string& folder) {
  const std::string path = folder + "/" + kFileName;
  // Without O_CLOEXEC: the lock must survive the exec of the course's programs.
  const int opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
  if (opened < 0) {
    return SessionLock(Outcome::kFailed, -1, "cannot write " + path + ": " + std::strerror(errno));
  }
  int fd = ::fcntl(opened, F_DUPFD, kLowestDescriptor);
  if (fd < 0) {
    fd = opened;
  } else {
    ::close(opened);
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    if (error == EWOULDBLOCK) {
      std::string holder = ReadHolder(fd);
      ::close(fd);
      return SessionLock(Outcome::kInUse, -1, std::move(holder));
    }
    ::close(fd);
    return SessionLock(Outcome::kFailed, -1, "cannot lock " + path + ": " + std::strerror(error));
  }
  WriteHolder(fd);
  return SessionLock(Outcome::kTaken, fd, {});
}

SessionLock::SessionLock(SessionLock&& other) noexcept
    : outcome_(other.outcome_),
      fd_(other.fd_),
      detail_(std::move(other.detail_)),
      handed_on_(other.handed_on_) {
  other.fd_ = -1;
}

SessionLock::~SessionLock() {
  if (fd_ >= 0 && !handed_on_) ::close(fd_);
}

}  // namespace launcher
