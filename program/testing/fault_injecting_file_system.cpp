/*
 * Puts a check in front of the wrapped file system's open, read, write and close calls. Fail
 * queues planned faults, and the files handed out report each operation back to their owner's
 * Check, which throws when a fault is due. The counts therefore run across all files of one file
 * system, not per open file.
 */
#include "program/testing/fault_injecting_file_system.h"

#include "program/program_error.h"

namespace program {
namespace {

using Operation = FaultInjectingFileSystem::Operation;

// Holds a reference to the owner, so it must not outlive the file system that opened it. A planned
// failure comes before the inner call, so the read position stays where it was.
class FaultyInput : public InputFile {
 public:
  FaultyInput(FaultInjectingFileSystem& owner, std::string name, std::unique_ptr<InputFile> inner)
      : owner_(owner), name_(std::move(name)), inner_(std::move(inner)) {}
  bool AtEnd() override {
    owner_.Check(Operation::kAtEnd, name_);
    return inner_->AtEnd();
  }
  std::string ReadLine() override {
    owner_.Check(Operation::kReadLine, name_);
    return inner_->ReadLine();
  }
  std::string ReadItem() override {
    owner_.Check(Operation::kReadItem, name_);
    return inner_->ReadItem();
  }

 private:
  FaultInjectingFileSystem& owner_;
  std::string name_;
  std::unique_ptr<InputFile> inner_;
};

class FaultyOutput : public OutputFile {
 public:
  FaultyOutput(FaultInjectingFileSystem& owner, std::string name, std::unique_ptr<OutputFile> inner)
      : owner_(owner), name_(std::move(name)), inner_(std::move(inner)) {}
  void WriteLine(std::string_view text) override {
    owner_.Check(Operation::kWriteLine, name_);
    inner_->WriteLine(text);
  }
  void Close() override {
    // When this throws, the inner file has not been closed by the call.
    owner_.Check(Operation::kClose, name_);
    inner_->Close();
  }

 private:
  FaultInjectingFileSystem& owner_;
  std::string name_;
  std::unique_ptr<OutputFile> inner_;
};

}  // namespace

void FaultInjectingFileSystem::Fail(Operation op, int error_number, int skip, int count,
                                    std::string name) {
  faults_.push_back({op, error_number, skip, count, std::move(name)});
}

// With skip 2 and count 1, two matching calls pass, the third throws and the fourth passes. Faults
// are tried in the order they were added; one still skipping lets the search go on, so a single
// call can count down several, but a throw hides the call from those behind it.
void FaultInjectingFileSystem::Check(Operation op, const std::string& name) {
  for (Fault& fault : faults_) {
    if (fault.op != op || fault.count == 0 || (!fault.name.empty() && fault.name != name)) continue;
    if (fault.skip > 0) {
      --fault.skip;
      continue;
    }
    --fault.count;
    throw ProgramError{fault.error_number};
  }
}

std::unique_ptr<InputFile> FaultInjectingFileSystem::OpenForReading(const std::string& name) {
  Check(Operation::kOpenForReading, name);
  return std::make_unique<FaultyInput>(*this, name, inner_.OpenForReading(name));
}

std::unique_ptr<OutputFile> FaultInjectingFileSystem::OpenForWriting(const std::string& name) {
  // A planned failure throws before the wrapped file system is asked to open anything.
  Check(Operation::kOpenForWriting, name);
  return std::make_unique<FaultyOutput>(*this, name, inner_.OpenForWriting(name));
}

}  // namespace program
