/*
 * Cuts bytes from a descriptor or a ready buffer into lines and items. Peek and TakeUntil ask
 * ReadBlock for more whenever buffer_ runs out, and next_ marks where the unread bytes begin.
 * ReadBlock moves those bytes to the front, so positions must be kept relative to next_ across a
 * call to it.
 */
#include "program/block_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "program/program_error.h"

namespace program {

BlockReader::~BlockReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool BlockReader::ReadBlock() {
  if (at_file_end_) return false;
  // What was handed out is dropped before the buffer grows.
  buffer_.erase(0, next_);
  next_ = 0;
  const std::size_t kept = buffer_.size();
  buffer_.resize(kept + kBlockBytes);
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data() + kept, kBlockBytes);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    const int saved = errno;
    // Cuts off the unfilled room but keeps the unread bytes, so the same read can be tried again.
    buffer_.resize(kept);
    throw ProgramError{error::FromErrno(saved)};
  }
  buffer_.resize(kept + static_cast<std::size_t>(n));
  if (n == 0) at_file_end_ = true;
  return n > 0;
}

int BlockReader::Peek(std::size_t ahead) {
  while (next_ + ahead >= buffer_.size()) {
    if (!ReadBlock()) return -1;
  }
  // Unsigned, so that a byte 0xFF gives 255 and not the -1 of the end.
  return static_cast<unsigned char>(buffer_[next_ + ahead]);
}

bool BlockReader::AtEnd() {
  return Peek() < 0;
}

std::string BlockReader::TakeUntil(char stop, char other_stop, std::size_t already_used) {
  std::size_t length = 0;  // bytes from next_ looked at, none of them a stop
  for (;;) {
    // With a bound of 8, seven bytes and a stop fit; eight bytes without a stop raise the error,
    // even at the end of the file.
    if (already_used + length >= max_line_bytes_) throw ProgramError{error::kLineTooLong};
    if (next_ + length >= buffer_.size() && !ReadBlock()) break;
    // The bytes at hand, up to the furthest place the bound lets a stop lie.
    const std::size_t end = std::min(buffer_.size(), next_ + (max_line_bytes_ - already_used));
    for (std::size_t at = next_ + length; at < end; ++at) {
      if (buffer_[at] == stop || buffer_[at] == other_stop) {
        std::string text = buffer_.substr(next_, at - next_);
        next_ = at + 1;
        return text;
      }
    }
    length = end - next_;
  }
  std::string text = buffer_.substr(next_, length);
  next_ += length;
  return text;
}

std::string BlockReader::ReadLine() {
  if (AtEnd()) throw ProgramError{error::kPastEnd};
  std::string line = TakeUntil('\n', '\n', 0);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string BlockReader::ReadItem() {
  std::size_t blanks = 0;
  while (Peek() == ' ') {
    if (++blanks >= max_line_bytes_) throw ProgramError{error::kLineTooLong};
    ++next_;
  }
  // A comma as the last byte of the file announces no empty item: the next call raises kPastEnd.
  if (AtEnd()) throw ProgramError{error::kPastEnd};
  std::string item = TakeUntil(',', '\n', blanks);
  while (!item.empty() && (item.back() == '\r' || item.back() == ' ')) item.pop_back();
  return item;
}

}  // namespace program
