/*
 * Opens files of one directory by plain name, reading them as a stream and writing them whole.
 * Both ways go through PathOf, which refuses a bad name before the disk is touched. An output file
 * gathers its lines in memory and reaches the disk only through Close; dropping it unclosed writes
 * nothing.
 */
#include "program/directory_file_system.h"

#include <cerrno>

#include "program/block_reader.h"
#include "program/file_kind.h"
#include "program/program_error.h"
#include "program/whole_file_writer.h"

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
  void Close() override { WriteWholeFile(path_, content_); }

 private:
  std::string path_;
  std::string content_;
};

// A slash could lead out of the directory, and a NUL would end the path early where the system
// reads it. Names such as "..A" pass.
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
  // A bad name raises here; a directory that cannot be written shows only at Close.
  return std::make_unique<DirectoryOutputFile>(PathOf(name));
}

}  // namespace program
