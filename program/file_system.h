#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace program {

// A text file open for reading. Every operation throws ProgramError when it fails; reading past
// the end raises 62.
class InputFile {
 public:
  virtual ~InputFile() = default;
  virtual bool AtEnd() = 0;
  // The next line without its line end (CR LF, or a lone LF).
  virtual std::string ReadLine() = 0;
  // The next item: leading blanks skipped, up to the next comma or line end, which is consumed.
  virtual std::string ReadItem() = 0;
};

// A text file being written. Nothing replaces the file of that name until Close has succeeded;
// a file dropped without Close leaves the old one as it was.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  virtual void WriteLine(std::string_view text) = 0;
  virtual void Close() = 0;
};

// The files of the current directory, named without extension or directory.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<InputFile> OpenForReading(const std::string& name) = 0;
  virtual std::unique_ptr<OutputFile> OpenForWriting(const std::string& name) = 0;
  // The folder that holds the files, for what a program keeps beside them in folders of its own
  // (the records of the test runs); empty where they are not in a folder.
  virtual std::string Folder() const { return {}; }
};

}  // namespace program
