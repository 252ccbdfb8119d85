#pragma once

#include <string>

namespace launcher {

// One session per course folder: an exclusive flock(2) on a lock file in the folder. The
// descriptor is kept open across exec (no close-on-exec), so whichever program of the course
// runs holds the lock, and the kernel drops it when the last of them ends, however it ends.
// A lock file left by a session that has gone therefore never blocks.
class SessionLock {
 public:
  enum class Outcome { kTaken, kInUse, kFailed };

  static constexpr const char* kFileName = ".sat-course.lock";

  // Tries to take the lock of `folder` without waiting.
  static SessionLock Take(const std::string& folder);

  SessionLock(SessionLock&& other) noexcept;
  SessionLock& operator=(SessionLock&&) = delete;
  ~SessionLock();

  Outcome outcome() const { return outcome_; }
  // kInUse: who holds the lock ("process 123 on host"), as the holder wrote it; may be empty.
  // kFailed: what went wrong.
  const std::string& detail() const { return detail_; }
  int descriptor() const { return fd_; }

  // Keeps the lock for the programs started from here on: the descriptor is not closed when
  // this object goes, and an exec takes it along.
  void HandOn() { handed_on_ = true; }

 private:
  SessionLock(Outcome outcome, int fd, std::string detail)
      : outcome_(outcome), fd_(fd), detail_(std::move(detail)) {}

  Outcome outcome_;
  int fd_;
  std::string detail_;
  bool handed_on_ = false;
};

}  // namespace launcher
