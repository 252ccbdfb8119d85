#pragma once

#include <string>
#include <vector>

#include "program/file_system.h"

namespace program {

// Wraps a file system and makes chosen operations fail with chosen error numbers, so that tests
// can meet a full disk, a write-protected disk or a drive that is not ready.
class FaultInjectingFileSystem : public FileSystem {
 public:
  enum class Operation {
    kOpenForReading,
    kAtEnd,
    kReadLine,
    kReadItem,
    kOpenForWriting,
    kWriteLine,
    kClose
  };

  explicit FaultInjectingFileSystem(FileSystem& inner) : inner_(inner) {}

  // The calls of `op` (on the file `name`, or on any file when it is empty) after the first
  // `skip` ones fail with `error_number`, `count` times; later calls work again.
  void Fail(Operation op, int error_number, int skip = 0, int count = 1, std::string name = {});

  std::unique_ptr<InputFile> OpenForReading(const std::string& name) override;
  std::unique_ptr<OutputFile> OpenForWriting(const std::string& name) override;
  std::string Folder() const override { return inner_.Folder(); }

  // Raises the planned error, if any, for this call.
  void Check(Operation op, const std::string& name);

 private:
  struct Fault {
    Operation op;
    int error_number;
    int skip;
    int count;
    std::string name;
  };

  FileSystem& inner_;
  std::vector<Fault> faults_;
};

}  // namespace program
