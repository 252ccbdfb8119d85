#pragma once

#include <string>

#include "program/file_system.h"

namespace program {

// The files of one directory of the machine. Writing is crash-safe: the new text goes to a
// temporary file beside the old one, which it replaces only once it is complete and on disk.
class DirectoryFileSystem : public FileSystem {
 public:
  explicit DirectoryFileSystem(std::string directory) : directory_(std::move(directory)) {}

  std::unique_ptr<InputFile> OpenForReading(const std::string& name) override;
  std::unique_ptr<OutputFile> OpenForWriting(const std::string& name) override;
  std::string Folder() const override { return directory_.empty() ? "." : directory_; }

 private:
  std::string PathOf(const std::string& name) const;

  std::string directory_;
};

}  // namespace program
