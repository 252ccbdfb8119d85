#include "tools/course_report/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <streambuf>
#include <string>

#include "program/program_error.h"
#include "program/whole_file_writer.h"
#include "tools/course_report/report_text.h"

namespace course_report {
namespace {

namespace fs = std::filesystem;

std::string UserName(uid_t uid) {
  if (const passwd* account = ::getpwuid(uid); account != nullptr && account->pw_name != nullptr)
    return ShownText(account->pw_name);
  return "number " + std::to_string(uid);
}

// Why the report may not go to `path`, or nothing. Run as root, a report is read by nobody but
// the teacher only when no other user could lead it elsewhere or read it: no link of theirs on
// the way (a link laid in /tmp towards a student's or a system folder), no folder on the way
// that they own or may write (except a sticky one such as /tmp, where nobody may move another's
// entry), and no file of theirs in its place (the writer keeps a file's owner).
std::string OthersHold(const std::string& path) {
  const uid_t self = ::geteuid();
  const auto others = [self](uid_t owner) { return owner != self && owner != 0; };
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return {};  // the writer tells what is wrong with the name
  fs::path so_far;
  for (const fs::path& part : absolute) {
    so_far /= part;
    struct stat link;
    if (::lstat(so_far.c_str(), &link) != 0) break;  // a missing folder: the writer says so
    if (S_ISLNK(link.st_mode) && others(link.st_uid)) {
      return so_far == absolute
                 ? "a symbolic link of another user, not followed"
                 : "the way to it passes a symbolic link of user " + UserName(link.st_uid) +
                       ", not followed: " + ShownText(so_far.string());
    }
  }
  char resolved[PATH_MAX];
  const fs::path parent = absolute.parent_path();
  if (::realpath(parent.c_str(), resolved) == nullptr) return {};
  for (std::string folder = resolved;;) {
    struct stat info;
    if (::lstat(folder.c_str(), &info) != 0) break;
    if (others(info.st_uid)) {
      return "it would lie in " + ShownText(folder) + ", which belongs to user " +
             UserName(info.st_uid);
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0) {
      return "it would lie in " + ShownText(folder) + ", which others may write";
    }
    if (folder == "/") break;
    const std::size_t slash = folder.rfind('/');
    folder = slash == 0 ? "/" : folder.substr(0, slash);
  }
  struct stat file;
  if (::stat(path.c_str(), &file) == 0 && others(file.st_uid)) {
    return "the file there belongs to user " + UserName(file.st_uid) +
           ", who could read the report";
  }
  // The writer keeps a file's other names by writing it in place: a link laid in /tmp to a
  // system file (where the system lets anyone link any file) would have that file overwritten.
  if (::stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode) && file.st_nlink > 1) {
    return "the file there has other names (hard links), which the report would overwrite as "
           "well; remove it first";
  }
  return {};
}

// The parts of a report, gathered into pieces of a good size for the writer. A part the writer
// refuses fails the stream (its badbit), and nothing more is written.
class WriterBuffer : public std::streambuf {
 public:
  explicit WriterBuffer(program::WholeFileWriter& writer) : writer_(writer) {
    setp(buffer_, buffer_ + sizeof buffer_);
  }
  // The error number of the part that failed; 0 when none did.
  int failure() const { return failure_; }

 protected:
  int_type overflow(int_type c) override {
    if (!Pass()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    if (count > epptr() - pptr()) {
      // A part longer than the room left goes straight on, after what was gathered.
      if (!Pass()) return 0;
      if (count >= static_cast<std::streamsize>(sizeof buffer_)) {
        return Give({text, static_cast<std::size_t>(count)}) ? count : 0;
      }
    }
    std::memcpy(pptr(), text, static_cast<std::size_t>(count));
    pbump(static_cast<int>(count));
    return count;
  }
  int sync() override { return Pass() ? 0 : -1; }

 private:
  bool Pass() {
    const bool given = Give({pbase(), static_cast<std::size_t>(pptr() - pbase())});
    setp(buffer_, buffer_ + sizeof buffer_);
    return given;
  }
  bool Give(std::string_view text) {
    if (failure_ != 0) return false;
    try {
      writer_.Append(text);
    } catch (const program::ProgramError& failure) {
      failure_ = failure.number;
    }
    return failure_ == 0;
  }

  program::WholeFileWriter& writer_;
  int failure_ = 0;
  char buffer_[64 * 1024];
};

std::string FailureText(int number) {
  switch (number) {
    case program::error::kDiskFull:
      return "no room left on the disk";
    case program::error::kNotPermitted:
      return "permission denied";
    case program::error::kBadName:
      return "not a plain file";
    case program::error::kNotFound:
      return "no such folder";
    default:
      return "error " + std::to_string(number);
  }
}

}  // namespace

std::string WriteOutputFile(const std::string& path,
                            const std::function<void(std::ostream&)>& write) {
  if (std::string problem = OthersHold(path); !problem.empty()) return problem;
  try {
    // The class's scores: a new report file is for its writer alone, also in a folder that
    // every user may read (/tmp). One that exists keeps its owner's choice of mode.
    program::WholeFileWriter writer(path, program::OwnFileOnly{0600});
    WriterBuffer buffer(writer);
    std::ostream out(&buffer);
    write(out);
    out.flush();
    if (buffer.failure() != 0) return FailureText(buffer.failure());
    if (!out) return "the report could not be made";
    writer.Commit();
  } catch (const program::ProgramError& failure) {
    return FailureText(failure.number);
  }
  return "";
}

bool LiesInAny(const std::string& path, const std::vector<FolderIdentity>& folders) {
  std::string parent = fs::path(path).parent_path().string();
  if (parent.empty()) parent = ".";
  int folder = ::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  bool inside = false;
  // Up from the file's folder to the root, whose ".." is itself.
  for (int up = 0; folder >= 0 && up < 4096 && !inside; ++up) {
    struct stat info;
    if (::fstat(folder, &info) != 0) break;
    const FolderIdentity here{info.st_dev, info.st_ino};
    inside = std::binary_search(folders.begin(), folders.end(), here);
    const int above = ::openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat above_info;
    const bool at_root = above >= 0 && ::fstat(above, &above_info) == 0 &&
                         above_info.st_dev == info.st_dev && above_info.st_ino == info.st_ino;
    ::close(folder);
    folder = at_root ? -1 : above;
    if (at_root) ::close(above);
  }
  if (folder >= 0) ::close(folder);
  return inside;
}

}  // namespace course_report
