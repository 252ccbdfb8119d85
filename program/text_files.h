#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "program/error_trap.h"
#include "program/file_system.h"

namespace program {

// The sequential text files of a program, every operation run through the error trap; a write
// that fails is offered again whatever the error, since what it writes must not be lost. A file
// is closed when its handle goes, so no file stays open past the operation that used it.
class TextFiles {
 public:
  class Reader {
   public:
    bool AtEnd() {
      return trap_.Guard([&] { return file_->AtEnd(); });
    }
    std::string ReadLine() {
      return trap_.Guard([&] { return file_->ReadLine(); });
    }
    std::string ReadItem() {
      return trap_.Guard([&] { return file_->ReadItem(); });
    }
    void Close() { file_.reset(); }

   private:
    friend class TextFiles;
    Reader(ErrorTrap& trap, std::unique_ptr<InputFile> file)
        : trap_(trap), file_(std::move(file)) {}
    ErrorTrap& trap_;
    std::unique_ptr<InputFile> file_;
  };

  class Writer {
   public:
    void WriteLine(std::string_view text) {
      trap_.GuardWrite([&] { file_->WriteLine(text); });
    }
    // The new file replaces the old one only here.
    void Close() {
      trap_.GuardWrite([&] { file_->Close(); });
      file_.reset();
    }

   private:
    friend class TextFiles;
    Writer(ErrorTrap& trap, std::unique_ptr<OutputFile> file)
        : trap_(trap), file_(std::move(file)) {}
    ErrorTrap& trap_;
    std::unique_ptr<OutputFile> file_;
  };

  TextFiles(FileSystem& files, ErrorTrap& trap) : files_(files), trap_(trap) {}

  Reader OpenForReading(const std::string& name) {
    return Reader(trap_, trap_.Guard([&] { return files_.OpenForReading(name); }));
  }
  Writer OpenForWriting(const std::string& name) {
    return Writer(trap_, trap_.GuardWrite([&] { return files_.OpenForWriting(name); }));
  }

  FileSystem& file_system() { return files_; }

 private:
  FileSystem& files_;
  ErrorTrap& trap_;
};

}  // namespace program
