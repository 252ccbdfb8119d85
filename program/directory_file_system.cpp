#include "program/directory_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "program/block_reader.h"
#include "program/file_kind.h"
#include "program/program_error.h"

namespace program {
namespace {

[[noreturn]] void RaiseErrno(int errno_value) {
  throw ProgramError{error::FromErrno(errno_value)};
}

class DirectoryInputFile : public InputFile {
 public:
  explicit DirectoryInputFile(int fd) : reader_(fd) {}

  bool AtEnd() override { return reader_.AtEnd(); }
  std::string ReadLine() override { return reader_.ReadLine(); }
  std::string ReadItem() override { return reader_.ReadItem(); }

 private:
  BlockReader reader_;
};

class DirectoryOutputFile : public OutputFile {
 public:
  explicit DirectoryOutputFile(std::string path) : path_(std::move(path)) {}

  void WriteLine(std::string_view text) override {
    content_.append(text);
    content_.append("\r\n");
  }

  // The whole text is kept until Close, so that a Close that failed can simply be tried again.
  void Close() override {
    const std::string target = ResolveLinks(path_);
    const std::string temporary = TemporaryNameFor(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) RaiseErrno(errno);
    struct stat old_file;
    if (::stat(target.c_str(), &old_file) == 0) ::fchmod(fd, old_file.st_mode & 07777);
    const int failure = WriteAll(fd);
    if (failure != 0) {
      ::close(fd);
      ::unlink(temporary.c_str());
      RaiseErrno(failure);
    }
    if (::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
      const int saved = errno;
      ::unlink(temporary.c_str());
      RaiseErrno(saved);
    }
  }

 private:
  int WriteAll(int fd) const {
    std::size_t done = 0;
    while (done < content_.size()) {
      const ssize_t n = ::write(fd, content_.data() + done, content_.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) == 0 ? 0 : errno;
  }

  // Where the name is a symbolic link, the file it points to is the one replaced.
  static std::string ResolveLinks(const std::string& path) {
    char resolved[PATH_MAX];
    struct stat link_info;
    if (::lstat(path.c_str(), &link_info) == 0 && S_ISLNK(link_info.st_mode) &&
        ::realpath(path.c_str(), resolved) != nullptr) {
      return resolved;
    }
    return path;
  }

  // A dot and a tilde: no data file of the course is ever named like this.
  static std::string TemporaryNameFor(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return dir + "." + base + "~" + std::to_string(::getpid());
  }

  std::string path_;
  std::string content_;
};

bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

}  // namespace

std::string DirectoryFileSystem::PathOf(const std::string& name) const {
  if (!IsPlainName(name)) throw ProgramError{error::kBadName};
  return directory_.empty() ? name : directory_ + "/" + name;
}

std::unique_ptr<InputFile> DirectoryFileSystem::OpenForReading(const std::string& name) {
  const int fd = OpenPlainFileForReading(PathOf(name));
  if (fd < 0) RaiseErrno(errno);
  return std::make_unique<DirectoryInputFile>(fd);
}

std::unique_ptr<OutputFile> DirectoryFileSystem::OpenForWriting(const std::string& name) {
  return std::make_unique<DirectoryOutputFile>(PathOf(name));
}

}  // namespace program
