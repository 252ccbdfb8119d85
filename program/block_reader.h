#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace program {

// The most bytes one line or item may take, line end and skipped blanks included. The longest
// line of a course file is a few hundred bytes; a longer one is not a course file, and reading
// stops there with error 23 rather than taking memory without end.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

// Lines and items of an open file descriptor, read a block at a time. Owns the descriptor.
// Every failure throws ProgramError.
class BlockReader {
 public:
  static constexpr std::size_t kBlockBytes = 16 * 1024;

  explicit BlockReader(int fd, std::size_t max_line_bytes = kMaxLineBytes)
      : fd_(fd), max_line_bytes_(max_line_bytes) {}
  // Lines and items of bytes already read, which end where the bytes end; no descriptor.
  explicit BlockReader(std::string_view bytes, std::size_t max_line_bytes = kMaxLineBytes)
      : fd_(-1), max_line_bytes_(max_line_bytes), buffer_(bytes), at_file_end_(true) {}
  ~BlockReader();
  BlockReader(const BlockReader&) = delete;
  BlockReader& operator=(const BlockReader&) = delete;

  bool AtEnd();
  // The next line without its line end (CR LF, or a lone LF). Past the end: 62.
  std::string ReadLine();
  // The next item: leading blanks skipped, up to the next comma or line end, which is
  // consumed; blanks and a CR at its end dropped. Past the end: 62.
  std::string ReadItem();

 private:
  // The byte `ahead` places on, reading blocks as needed; -1 at the end of the file.
  int Peek(std::size_t ahead = 0);
  // Takes bytes up to the first `stop` or `other_stop` (which is consumed too) or the end of
  // the file.
  std::string TakeUntil(char stop, char other_stop, std::size_t already_used);
  bool ReadBlock();

  int fd_;
  std::size_t max_line_bytes_;
  std::string buffer_;
  std::size_t next_ = 0;  // the first byte of buffer_ not yet handed out
  bool at_file_end_ = false;
};

}  // namespace program
